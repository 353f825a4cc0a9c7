#pragma once
// The shared save dialog as the extraction commands set it: icon files,
// the "ico" extension, a prompt before overwriting, an existing folder.

#include <QString>

#include "platform/Prompter.h"

namespace gw {

inline FileRequest iconSaveRequest(const QString& title) {
  FileRequest request;
  request.title = title;
  request.filter = QStringLiteral("Icon Files (*.ico)|*.ico");
  request.defaultExtension = QStringLiteral("ico");
  request.overwritePrompt = true;
  request.pathMustExist = true;
  return request;
}

}  // namespace gw
