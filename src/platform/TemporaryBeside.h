#pragma once
// The new file of a write, opened beside its target in the target's folder
// and reached only through its descriptor. Where the file system allows it
// the file has no name until it is complete (O_TMPFILE); elsewhere it is
// created under a fresh name ".glyphwork-XXXXXX-<target>" with
// O_CREAT|O_EXCL|O_NOFOLLOW. Either way nothing but this new file is ever
// opened, changed or chmod'ed, whatever else happens in the folder.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <chrono>

#include "platform/Failure.h"

namespace gw {

class TemporaryBeside {
 public:
  enum class Kind { Unnamed, Named };

  // A temporary for the file targetName of the folder opened as folderFd
  // (the caller keeps folderFd open while this lives). Unnamed falls back
  // to Named where the file system has no O_TMPFILE. mode is that of a new
  // file (the umask applies); a file that replaces another gets its mode
  // later, in commit.
  static Outcome<TemporaryBeside> create(int folderFd, const QByteArray& targetName, Kind preferred, mode_t mode);

  TemporaryBeside(TemporaryBeside&& other) noexcept;
  TemporaryBeside& operator=(TemporaryBeside&&) = delete;
  TemporaryBeside(const TemporaryBeside&) = delete;
  ~TemporaryBeside();  // an uncommitted temporary is closed and its name removed

  int descriptor() const { return fd_; }
  Kind kind() const { return kind_; }
  // A path naming the open file itself, for writers that only take a path.
  QString descriptorPath() const;

  // Syncs the data, gives the file mode (when set), and renames it over the
  // target. Fails when the folder changed under the write so that the
  // target is not this file.
  Status commit(const mode_t* mode);

 private:
  TemporaryBeside(int folderFd, QByteArray targetName, int fd, Kind kind, QByteArray name);
  Status linkUnnamed();
  bool nameIsStillOurs(const QByteArray& name) const;

  int folderFd_ = -1;
  QByteArray targetName_;
  int fd_ = -1;
  Kind kind_ = Kind::Named;
  QByteArray name_;  // the temporary's name in the folder, empty while unnamed
};

// The prefix of every temporary's name.
inline constexpr char kTemporaryPrefix[] = ".glyphwork-";

// No write takes this long: a temporary older than this is left over from
// a write that was killed.
inline constexpr std::chrono::hours kLongestWrite{1};

// Removes, from the folder opened as folderFd, the temporaries of killed
// writes: regular files named like ours, owned by this user, untouched for
// longer than olderThan. Returns how many were removed.
int removeStaleTemporaries(int folderFd, std::chrono::seconds olderThan);

}  // namespace gw
