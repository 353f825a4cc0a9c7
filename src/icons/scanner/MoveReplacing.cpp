/*
 * Moves by renaming, and copies only when the rename reports that the two names are on different
 * file systems.
 */
#include "icons/scanner/MoveReplacing.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "platform/SafeReplace.h"

namespace gw {

Status moveFileReplacing(const QString& source, const QString& target) {
  if (!QFileInfo::exists(source)) return Failure::of(err::FileNotFound);
  if (QFileInfo(target).isDir()) return Failure::of(err::PathFileAccess);
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return success();
  if (errno != EXDEV) return Failure::of(err::PathFileAccess);
  if (const Status copied = copyFileSafely(source, target); !copied) return copied;
  // Reached only after a successful copy, so a failed one leaves the source in place.
  QFile::remove(source);
  return success();
}

}  // namespace gw
