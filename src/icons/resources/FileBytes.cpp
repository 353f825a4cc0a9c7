/*
 * Reads a regular file, or just its beginning, into memory and hands back either the bytes or an
 * error value. Both public readers go through readFirst, which notes the file's version before
 * reading and compares it afterwards, so bytes are returned only if the two match.
 */
#include "icons/resources/FileBytes.h"

#include "icons/resources/FilePages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace gw {

namespace {

// Owns the descriptor and closes it on each way out of readFirst; a copy would close it twice,
// hence none is allowed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly bytes.size() bytes; false when the file ends first.
bool readAll(int fd, std::vector<unsigned char>& bytes, bool& failed) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    // A read may return fewer bytes than asked for, so each pass continues after those already in
    // place.
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      return false;
    }
    // The end came early: with 100 bytes expected and the file cut to 60, failed stays false and
    // the caller reports Changed.
    if (n == 0) return false;
    got += std::size_t(n);
  }
  return true;
}

}  // namespace

FileBytes FileBytes::read(const char* path, std::int64_t limit) { return readFirst(path, limit, true); }

FileBytes FileBytes::readStart(const char* path, std::int64_t length) { return readFirst(path, length, false); }

// For a 5000-byte file and a length of 4096, whole gives TooLarge, while a start read returns the
// first 4096 bytes.
FileBytes FileBytes::readFirst(const char* path, std::int64_t length, bool whole) {
  struct stat before {};
  if (::stat(path, &before) != 0)
    return FileBytes(errno == ENOENT || errno == ENOTDIR ? Error::Missing : Error::Unreadable);
  if (!S_ISREG(before.st_mode)) return FileBytes(Error::NotAFile);
  // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place since the stat.
  const Descriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.fd() < 0) return FileBytes(Error::Unreadable);
  // Overwrites the first look with the file actually opened, so the size and the later comparison
  // belong to this descriptor.
  if (::fstat(file.fd(), &before) != 0) return FileBytes(Error::Unreadable);
  if (!S_ISREG(before.st_mode)) return FileBytes(Error::NotAFile);
  if (whole && before.st_size > length) return FileBytes(Error::TooLarge);
  std::vector<unsigned char> bytes;
  // Under an address-space limit (a helper's) the bytes may not fit.
  try {
    bytes.resize(std::size_t(std::min<std::int64_t>(before.st_size, length)));
  } catch (const std::bad_alloc&) {
    return FileBytes(Error::TooLarge);
  }
  bool failed = false;
  if (!readAll(file.fd(), bytes, failed)) return FileBytes(failed ? Error::Unreadable : Error::Changed);
  // One byte more than the whole file means it grew while it was read.
  ssize_t more = 0;
  if (whole) {
    unsigned char extra = 0;
    do more = ::read(file.fd(), &extra, 1);
    while (more < 0 && errno == EINTR);
  }
  struct stat after {};
  // A nonzero more covers both an extra byte and a failed read.
  if (more != 0 || ::fstat(file.fd(), &after) != 0 || !(FileVersion::of(before) == FileVersion::of(after)))
    return FileBytes(Error::Changed);
  return FileBytes(std::move(bytes));
}

const char* FileBytes::describe(Error error) {
  switch (error) {
    case Error::None: return "";
    case Error::Missing: return "File not found";
    case Error::NotAFile: return "Is a folder, device or pipe, not a file";
    case Error::Unreadable: return "Path/File access error";
    case Error::TooLarge: return "The file is larger than the memory budget";
    case Error::Changed: return "The file changed while it was read";
  }
  return "";
}

}  // namespace gw
