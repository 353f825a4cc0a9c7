#pragma once
// Writes bytes to a file beside the target and renames them over it only
// when all are on disk. A read-only target is left as it is.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/SafeReplace.h"

namespace gw {

inline Status writeBytesSafely(const QString& path, const QByteArray& bytes) {
  // A file the user made read-only is not replaced: the write fails as
  // opening it for writing would.
  const QFileInfo existing(path);
  if (existing.isFile() && !existing.isWritable()) return Failure::of(err::PathFileAccess);
  return writeBeside(path, [&](const QString& temporaryPath) -> Status {
    QFile out(temporaryPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Failure::of(err::PathFileAccess);
    if (out.write(bytes) != bytes.size() || !out.flush()) return Failure::of(err::PathFileAccess);
    out.close();
    if (out.error() != QFileDevice::NoError) return Failure::of(err::PathFileAccess);
    return success();
  });
}

}  // namespace gw
