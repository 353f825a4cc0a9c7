#include "icons/resources/FilePages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace gw {

namespace {

constexpr std::int64_t kPageBytes = 4096;
// A table that points all over a large file must not keep all of it: past
// this many bytes of pages the kept ones are let go (and read again if
// needed).
constexpr std::size_t kKeptPages = (16 * 1024 * 1024) / kPageBytes;

// Reads exactly length bytes at offset; false when the file ends first
// (ended set) or a read fails.
bool readAt(int fd, std::int64_t offset, std::int64_t length, unsigned char* out, bool& ended) {
  std::int64_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, out + got, std::size_t(length - got), off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = n == 0;
      return false;
    }
    got += n;
  }
  return true;
}

}  // namespace

FileVersion FileVersion::of(const struct stat& info) {
  return {info.st_dev, info.st_ino, std::int64_t(info.st_size), info.st_mtim, info.st_ctim};
}

std::optional<FileVersion> FileVersion::at(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) return std::nullopt;
  return of(info);
}

bool FileVersion::operator==(const FileVersion& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
         changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

FilePages FilePages::open(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0)
    return FilePages(errno == ENOENT || errno == ENOTDIR ? FileBytes::Error::Missing : FileBytes::Error::Unreadable);
  if (!S_ISREG(info.st_mode)) return FilePages(FileBytes::Error::NotAFile);
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FilePages(FileBytes::Error::Unreadable);
  FilePages pages(fd, FileVersion{});
  if (::fstat(fd, &info) != 0) pages.fail(FileBytes::Error::Unreadable);
  // Replaced by something else between the two looks.
  else if (!S_ISREG(info.st_mode))
    pages.fail(FileBytes::Error::NotAFile);
  else
    pages.version_ = FileVersion::of(info);
  return pages;
}

FilePages::FilePages(FilePages&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      version_(other.version_),
      pages_(std::move(other.pages_)),
      bytesRead_(other.bytesRead_) {}

FilePages& FilePages::operator=(FilePages&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    version_ = other.version_;
    pages_ = std::move(other.pages_);
    bytesRead_ = other.bytesRead_;
  }
  return *this;
}

FilePages::~FilePages() {
  if (fd_ >= 0) ::close(fd_);
}

void FilePages::fail(FileBytes::Error error) {
  if (error_ == FileBytes::Error::None) error_ = error;
}

const std::vector<unsigned char>* FilePages::page(std::int64_t number) {
  if (const auto kept = pages_.find(number); kept != pages_.end()) return &kept->second;
  if (!ok()) return nullptr;
  if (pages_.size() >= kKeptPages) pages_.clear();
  const std::int64_t start = number * kPageBytes;
  std::vector<unsigned char> bytes(std::size_t(std::min(kPageBytes, size() - start)));
  if (!read(start, std::int64_t(bytes.size()), bytes.data())) return nullptr;
  return &pages_.emplace(number, std::move(bytes)).first->second;
}

std::uint8_t FilePages::byteAt(std::int64_t offset) {
  if (offset < 0 || offset >= size()) return 0;
  const std::vector<unsigned char>* bytes = page(offset / kPageBytes);
  return bytes ? (*bytes)[std::size_t(offset % kPageBytes)] : 0;
}

bool FilePages::read(std::int64_t offset, std::int64_t length, unsigned char* out) {
  if (!ok()) return false;
  if (offset < 0 || length < 0 || offset > size() || length > size() - offset) {
    fail(FileBytes::Error::Unreadable);  // no range outside the file can be read
    return false;
  }
  bool ended = false;
  if (!readAt(fd_, offset, length, out, ended)) {
    // A file that ends before its size shrank while it was read.
    fail(ended ? FileBytes::Error::Changed : FileBytes::Error::Unreadable);
    return false;
  }
  bytesRead_ += length;
  return true;
}

bool FilePages::unchanged() {
  struct stat now {};
  if (ok() && (::fstat(fd_, &now) != 0 || !(FileVersion::of(now) == version_))) fail(FileBytes::Error::Changed);
  return ok();
}

}  // namespace gw
