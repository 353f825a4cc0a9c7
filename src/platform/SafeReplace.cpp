#include "platform/SafeReplace.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace gw {

namespace {

// The mode a newly created file gets (0666 less the umask), or the mode of
// the file being replaced.
mode_t modeFor(const QString& target) {
  struct stat existing {};
  if (::stat(QFile::encodeName(target).constData(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Status writeBeside(const QString& target, const std::function<Status(const QString&)>& write,
                   std::optional<unsigned> permissions) {
  const QFileInfo info(target);
  if (info.isDir()) return Failure::of(err::PathFileAccess);
  // A file the user made read-only is not replaced: the write fails as
  // opening it for writing would.
  if (info.isFile() && !info.isWritable()) return Failure::of(err::PathFileAccess);
  QDir folder = info.absoluteDir();
  if (!folder.exists()) return Failure::of(err::PathNotFound);

  QString temporaryPath;
  {
    QTemporaryFile reserve(folder.absoluteFilePath(QStringLiteral(".glyphwork-XXXXXX-") + info.fileName()));
    reserve.setAutoRemove(false);
    if (!reserve.open()) return Failure::of(err::PathFileAccess);
    temporaryPath = reserve.fileName();
  }

  Status written = write(temporaryPath);
  if (written && !QFileInfo(temporaryPath).isFile()) written = Failure::of(err::PathFileAccess);
  if (!written) {
    QFile::remove(temporaryPath);
    return written;
  }
  const QByteArray from = QFile::encodeName(temporaryPath);
  ::chmod(from.constData(), permissions ? mode_t(*permissions) : modeFor(target));
  if (std::rename(from.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
    QFile::remove(temporaryPath);
    return Failure::of(err::PathFileAccess);
  }
  return success();
}

Status writeBytesSafely(const QString& target, const QByteArray& bytes, std::optional<unsigned> permissions) {
  const auto writeBytes = [&](const QString& temporaryPath) -> Status {
    QFile out(temporaryPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Failure::of(err::PathFileAccess);
    if (out.write(bytes) != bytes.size() || !out.flush()) return Failure::of(err::PathFileAccess);
    out.close();
    if (out.error() != QFileDevice::NoError) return Failure::of(err::PathFileAccess);
    return success();
  };
  return writeBeside(target, writeBytes, permissions);
}

Status copyFileSafely(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return Failure::of(in.exists() ? err::PathFileAccess : err::FileNotFound);
  return writeBeside(target, [&](const QString& temporaryPath) -> Status {
    QFile out(temporaryPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Failure::of(err::PathFileAccess);
    char buffer[1 << 16];
    for (;;) {
      const qint64 got = in.read(buffer, sizeof buffer);
      if (got < 0) return Failure::of(err::PathFileAccess);
      if (got == 0) break;
      if (out.write(buffer, got) != got) return Failure::of(err::PathFileAccess);
    }
    if (!out.flush()) return Failure::of(err::PathFileAccess);
    out.close();
    if (out.error() != QFileDevice::NoError) return Failure::of(err::PathFileAccess);
    return success();
  });
}

}  // namespace gw
