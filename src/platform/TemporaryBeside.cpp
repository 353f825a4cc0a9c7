/*
 * Creates a new file in an already open folder, moves it onto its target once complete, and clears
 * away leftovers of earlier writes. create opens the file without a name or under a random one,
 * the caller writes through the descriptor, and commit syncs it, names it if needed and renames
 * it. An empty name_ means that the folder holds no temporary name to clean up, which is so before
 * linking and after the rename. Names are checked against the open descriptor before they are
 * acted on, since a name can come to mean another file.
 */
#include "platform/TemporaryBeside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

namespace gw {

namespace {

// temporaryName and looksLikeTemporaryName share this length and alphabet. After a change to
// either, leftovers named the old way may no longer be recognised.
constexpr int kRandomLength = 6;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameAttempts = 100;

// ".glyphwork-XXXXXX-" followed by the target's name, shortened (at a
// character boundary) so that the whole name fits the file system's limit.
QByteArray temporaryName(const QByteArray& targetName) {
  // The sizeof counts the closing NUL, hence the 1 taken off: bounded() excludes its upper end, so
  // the 62 characters are drawn and the NUL is not.
  QByteArray name(kTemporaryPrefix);
  for (int i = 0; i < kRandomLength; ++i)
    name.append(kRandomAlphabet[QRandomGenerator::system()->bounded(int(sizeof kRandomAlphabet) - 1)]);
  name.append('-');
  // The prefix, random part and dash take 11 + 6 + 1 = 18 bytes, leaving 237 of a NAME_MAX of 255.
  // If byte 237 continues a UTF-8 character that began at 236, room drops to 236 and the whole
  // character is left out.
  qsizetype room = NAME_MAX - name.size();
  if (targetName.size() > room) {
    while (room > 0 && (uchar(targetName.at(room)) & 0xC0) == 0x80) --room;
    return name + targetName.left(room);
  }
  return name + targetName;
}

bool looksLikeTemporaryName(const char* name) {
  const QByteArray text(name);
  const qsizetype prefix = qsizetype(sizeof kTemporaryPrefix) - 1;
  // The 2 stands for the dash after the random part and at least one byte of a target name.
  if (!text.startsWith(kTemporaryPrefix) || text.size() < prefix + kRandomLength + 2) return false;
  for (int i = 0; i < kRandomLength; ++i)
    if (!QByteArray(kRandomAlphabet).contains(text.at(prefix + i))) return false;
  return text.at(prefix + kRandomLength) == '-';
}

// Inode numbers are unique only within one device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int createNamed(int folderFd, const QByteArray& targetName, mode_t mode, QByteArray& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporaryName(targetName);
    const int fd = ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a name already taken is worth another try; other errors return -1 at once. On success
    // name holds the one that was created.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

Outcome<TemporaryBeside> TemporaryBeside::create(int folderFd, const QByteArray& targetName, Kind preferred,
                                                 mode_t mode) {
  if (preferred == Kind::Unnamed) {
    const int fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // Any failure here, not just a missing O_TMPFILE, leads on to the named way, which reports its
    // own error.
    if (fd >= 0) return TemporaryBeside(folderFd, targetName, fd, Kind::Unnamed, {});
  }
  QByteArray name;
  const int fd = createNamed(folderFd, targetName, mode, name);
  if (fd < 0) return Failure::of(err::PathFileAccess);
  return TemporaryBeside(folderFd, targetName, fd, Kind::Named, name);
}

TemporaryBeside::TemporaryBeside(int folderFd, QByteArray targetName, int fd, Kind kind, QByteArray name)
    : folderFd_(folderFd), targetName_(std::move(targetName)), fd_(fd), kind_(kind), name_(std::move(name)) {}

// The source is left with no descriptor and no name, so its destructor neither closes nor removes
// the file that now belongs here.
TemporaryBeside::TemporaryBeside(TemporaryBeside&& other) noexcept
    : folderFd_(other.folderFd_),
      targetName_(std::move(other.targetName_)),
      fd_(std::exchange(other.fd_, -1)),
      kind_(other.kind_),
      name_(std::exchange(other.name_, {})) {}

// The name goes before the descriptor is closed, because the check needs fstat on the open file.
// After a successful rename name_ is empty and the target stays.
TemporaryBeside::~TemporaryBeside() {
  // Only a name that still holds this file is removed.
  if (!name_.isEmpty() && nameIsStillOurs(name_)) ::unlinkat(folderFd_, name_.constData(), 0);
  if (fd_ >= 0) ::close(fd_);
}

QString TemporaryBeside::descriptorPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

bool TemporaryBeside::nameIsStillOurs(const QByteArray& name) const {
  struct stat ours {};
  struct stat named {};
  // Links are not followed, so a symbolic link to this very file does not count as the file. A
  // failed stat counts as not ours.
  return ::fstat(fd_, &ours) == 0 && ::fstatat(folderFd_, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         sameFile(ours, named);
}

// Gives the finished file a name of its own beside the target. linkat
// through /proc needs no privilege; AT_EMPTY_PATH is the way without /proc.
Status TemporaryBeside::linkUnnamed() {
  const QByteArray self = QFile::encodeName(descriptorPath());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const QByteArray name = temporaryName(targetName_);
    int linked = ::linkat(AT_FDCWD, self.constData(), folderFd_, name.constData(), AT_SYMLINK_FOLLOW);
    // A second failure replaces errno, so the EEXIST test below judges whichever call ran last.
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_, "", folderFd_, name.constData(), AT_EMPTY_PATH);
    if (linked == 0) {
      // Set only once the link exists, so that the destructor removes it if a later step of commit
      // fails.
      name_ = name;
      return success();
    }
    if (errno != EEXIST) break;
  }
  return Failure::of(err::PathFileAccess);
}

Status TemporaryBeside::commit(const mode_t* mode) {
  // The data is synced before the rename, so the target's name is not moved to contents that
  // failed to reach the disk. Permissions are also set first, while the file is not yet under the
  // target's name.
  if (::fsync(fd_) != 0) return Failure::of(err::PathFileAccess);
  if (mode != nullptr && ::fchmod(fd_, *mode) != 0) return Failure::of(err::PathFileAccess);
  if (name_.isEmpty())
    if (const Status linked = linkUnnamed(); !linked) return linked;
  // Someone who can write in the folder may have put something else under
  // the temporary's name; that is never moved onto the target.
  if (!nameIsStillOurs(name_)) return Failure::of(err::PathFileAccess);
  if (::renameat(folderFd_, name_.constData(), folderFd_, targetName_.constData()) != 0)
    return Failure::of(err::PathFileAccess);
  // The old name is gone, and the destructor must not look for it. renameat went by name, so the
  // target is then compared with the open file once more.
  name_.clear();
  if (!nameIsStillOurs(targetName_)) return Failure::of(err::PathFileAccess);
  return success();
}

int removeStaleTemporaries(int folderFd, std::chrono::seconds olderThan) {
  // A separate descriptor is opened because closedir closes the one it was given, and folderFd
  // remains the caller's.
  const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return 0;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  const uid_t user = ::geteuid();
  int removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (!looksLikeTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != user) continue;
    // With a limit of 3600 seconds, an age of 3600 is kept and 3601 is removed. A modification
    // time in the future gives a negative age and is kept too.
    if (now - info.st_mtime <= olderThan.count()) continue;  // a write in progress keeps it fresh
    if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(folder);
  return removed;
}

}  // namespace gw
