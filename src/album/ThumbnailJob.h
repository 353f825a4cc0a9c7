#pragma once
// One entry to turn into a thumbnail, and what came of it.

#include <QImage>
#include <QString>
#include <optional>

#include "platform/Failure.h"

namespace gw {

enum class ThumbnailJobKind : quint8 {
  ImageFile,    // an image file of the folder
  ProgramIcon,  // icon iconIndex of a program or library (filter 2)
  Skip,         // nothing to decode (a trashed file shows the deleted picture)
};

struct ThumbnailJob {
  ThumbnailJobKind kind = ThumbnailJobKind::ImageFile;
  QString path;
  int iconIndex = 0;
};

struct ThumbnailResult {
  // The thumbnail at its own size (at most 34 x 34); transparent parts show
  // the slot's background. Null when the entry gave no picture.
  QImage picture;
  // "(640x480x256) 12,345 bytes"; empty for program icons.
  QString infoLine;
  qint64 fileSize = 0;
  // Why there is no picture (the program's error numbers).
  std::optional<Failure> failure;
};

}  // namespace gw
