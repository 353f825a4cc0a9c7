#include "platform/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "platform/TemporaryBeside.h"

namespace gw {

namespace {

// The target's folder, held open so that every step works on the same folder
// even if its path is changed meanwhile.
class OpenFolder {
 public:
  explicit OpenFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    fd_ = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    error_ = fd_ < 0 ? errno : 0;
  }
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// A folder is searched for temporaries of killed writes the first time this
// process writes there: once is enough, and a folder being filled with
// thousands of files is not listed again for each of them. A folder is known
// by its path together with its device and inode: device and inode alone are
// reused by a folder made after another was removed, and that folder would
// never be tidied.
void tidyOnce(const QString& folderPath, int folderFd) {
  struct stat folder {};
  if (::fstat(folderFd, &folder) != 0) return;
  static std::mutex guard;
  static std::set<std::tuple<QString, dev_t, ino_t>> tidied;
  {
    const std::lock_guard lock(guard);
    if (!tidied.insert({folderPath, folder.st_dev, folder.st_ino}).second) return;
  }
  removeStaleTemporaries(folderFd, kLongestWrite);
}

Status writeThroughTemporary(const QString& target, const std::function<Status(TemporaryBeside&)>& write,
                             std::optional<unsigned> permissions) {
  if (target.isEmpty()) return Failure::of(err::PathNotFound);
  const QFileInfo info(target);
  if (info.isDir()) return Failure::of(err::PathFileAccess);
  // A file the user made read-only is not replaced: the write fails as
  // opening it for writing would.
  if (info.isFile() && !info.isWritable()) return Failure::of(err::PathFileAccess);
  const OpenFolder folder(info.absolutePath());
  if (folder.fd() < 0)
    return Failure::of(folder.error() == ENOENT || folder.error() == ENOTDIR ? err::PathNotFound : err::PathFileAccess);
  tidyOnce(info.absolutePath(), folder.fd());

  // The replaced file's permissions carry over (a link the user made is
  // followed to read them), or the permissions given; a new file otherwise
  // gets the usual 0666 less the umask. Set-user and set-group bits are not
  // carried onto new contents.
  const QByteArray name = QFile::encodeName(info.fileName());
  struct stat existing {};
  const bool replaces = ::fstatat(folder.fd(), name.constData(), &existing, 0) == 0;
  const mode_t keptMode = permissions ? mode_t(*permissions & 0777) : mode_t(existing.st_mode & 0777);
  const bool setsMode = replaces || permissions;

  Outcome<TemporaryBeside> temporary =
      TemporaryBeside::create(folder.fd(), name, TemporaryBeside::Kind::Unnamed, setsMode ? 0600 : 0666);
  if (!temporary) return temporary.failure();
  if (Status written = write(*temporary); !written) return written;
  return temporary->commit(setsMode ? &keptMode : nullptr);
}

Status copyInto(QFile& in, QFile& out) {
  char buffer[1 << 16];
  for (;;) {
    const qint64 got = in.read(buffer, sizeof buffer);
    if (got < 0) return Failure::of(err::PathFileAccess);
    if (got == 0) return success();
    if (out.write(buffer, got) != got) return Failure::of(err::PathFileAccess);
  }
}

}  // namespace

Status writeBeside(const QString& target, const std::function<Status(const QString&)>& write,
                   std::optional<unsigned> permissions) {
  return writeThroughTemporary(
      target, [&](TemporaryBeside& temporary) { return write(temporary.descriptorPath()); }, permissions);
}

Status writeBesideInto(const QString& target, const std::function<Status(QFile&)>& write,
                       std::optional<unsigned> permissions) {
  return writeThroughTemporary(
      target,
      [&](TemporaryBeside& temporary) -> Status {
        QFile file;
        if (!file.open(temporary.descriptor(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
          return Failure::of(err::PathFileAccess);
        Status written = write(file);
        if (written && (!file.flush() || file.error() != QFileDevice::NoError))
          written = Failure::of(err::PathFileAccess);
        file.close();
        return written;
      },
      permissions);
}

Status writeBytesSafely(const QString& target, const QByteArray& bytes, std::optional<unsigned> permissions) {
  return writeBesideInto(
      target,
      [&](QFile& out) -> Status {
        if (out.write(bytes) != bytes.size()) return Failure::of(err::PathFileAccess);
        return success();
      },
      permissions);
}

Status copyFileSafely(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return Failure::of(in.exists() ? err::PathFileAccess : err::FileNotFound);
  return writeBesideInto(target, [&](QFile& out) { return copyInto(in, out); });
}

Status copyFileInto(const QString& source, QFile& out) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return Failure::of(in.exists() ? err::PathFileAccess : err::FileNotFound);
  return copyInto(in, out);
}

}  // namespace gw
