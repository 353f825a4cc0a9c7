/*
 * Moves one file by rename where the file system allows it and by a verified copy where it does
 * not. After the checks on both paths, the error left by a failed rename decides: only EXDEV leads
 * on to the copy. The comparison that checks the copy also serves sameFileContents.
 */
#include "album/fileops/SafeMove.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "platform/SafeReplace.h"

namespace gw {

namespace {

bool sameContents(QIODevice& a, QIODevice& b) {
  // With equal sizes the two reads stay in step: files of 70,000 bytes are compared as 65,536,
  // then 4,464, then an empty piece.
  if (a.size() != b.size()) return false;
  constexpr qint64 chunk = 1 << 16;
  for (;;) {
    const QByteArray x = a.read(chunk);
    const QByteArray y = b.read(chunk);
    if (x != y) return false;
    // A read error also gives an empty piece, so the files count as equal only when both are at
    // their end.
    if (x.isEmpty()) return a.atEnd() && b.atEnd();
  }
}

}  // namespace

bool sameFileContents(const QString& first, const QString& second) {
  QFile a(first);
  QFile b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return false;
  return sameContents(a, b);
}

Outcome<MoveResult> moveFileSafely(const QString& source, const QString& target) {
  const QFileInfo from(source);
  if (!from.exists()) return Failure::of(err::FileNotFound);
  if (!from.isFile()) return Failure::of(err::PathFileAccess);
  const QFileInfo to(target);
  if (!to.absoluteDir().exists()) return Failure::of(err::PathNotFound);
  if (to.isDir()) return Failure::of(err::PathFileAccess);

  if (std::rename(QFile::encodeName(from.absoluteFilePath()).constData(),
                  QFile::encodeName(to.absoluteFilePath()).constData()) == 0)
    return MoveResult::Moved;
  if (errno != EXDEV) return Failure::of(err::PathFileAccess);

  // Another file system: copy beside the target and check the copy against
  // the source before it replaces the target; only then delete the source.
  Status copied = writeBesideInto(target, [&](QFile& temporary) -> Status {
    if (Status copy = copyFileInto(source, temporary); !copy) return copy;
    QFile original(source);
    // Copying leaves the position at the end, perhaps with bytes still buffered; flush and seek(0)
    // make the comparison read the whole copy.
    if (!temporary.flush() || !temporary.seek(0) || !original.open(QIODevice::ReadOnly) ||
        !sameContents(original, temporary))
      return Failure::of(err::PathFileAccess);
    return success();
  });
  if (!copied) return copied.failure();
  if (!QFile::remove(source)) return MoveResult::CopiedSourceKept;
  return MoveResult::Moved;
}

}  // namespace gw
