#pragma once
// A regular file from outside read piece by piece, as a reader of its
// headers and tables asks for bytes: a large program is indexed from a few
// pages of it instead of its whole contents. Reading rather than mapping,
// as FileBytes does: a mapped file that another process shrinks kills the
// reader with SIGBUS. The file stays open while it is read; unchanged()
// tells whether everything read came from one version of it.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "icons/resources/FileBytes.h"

namespace gw {

// What tells one version of a file from another: a rewrite in place changes
// the size or the modification or change time, a replacement the inode.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileVersion of(const struct stat& info);
  // The version now at path; nothing when there is no file there.
  static std::optional<FileVersion> at(const char* path);
  bool operator==(const FileVersion& other) const;
};

class FilePages {
 public:
  // Opens path when it is a regular file (a pipe or a device is never
  // opened); error() tells why not.
  static FilePages open(const char* path);

  FilePages(FilePages&& other) noexcept;
  FilePages& operator=(FilePages&& other) noexcept;
  FilePages(const FilePages&) = delete;
  FilePages& operator=(const FilePages&) = delete;
  ~FilePages();

  bool ok() const { return error_ == FileBytes::Error::None; }
  // Missing, NotAFile or Unreadable when it did not open; Unreadable or
  // Changed once a read failed or came short.
  FileBytes::Error error() const { return error_; }
  std::int64_t size() const { return version_.size; }
  const FileVersion& version() const { return version_; }

  // The byte at offset, through a page kept from an earlier read; 0 past
  // the end or when the read fails (error() then says so).
  std::uint8_t byteAt(std::int64_t offset);
  // Reads [offset, offset + length) into out, not through the pages (the
  // caller keeps those bytes itself); false when it fails.
  bool read(std::int64_t offset, std::int64_t length, unsigned char* out);
  // True when every read succeeded and the file is still the version that
  // was opened; otherwise error() says Changed or Unreadable.
  bool unchanged();

  // The bytes fetched from the file so far (for measurements).
  std::int64_t bytesRead() const { return bytesRead_; }

 private:
  explicit FilePages(FileBytes::Error error) : error_(error) {}
  FilePages(int fd, const FileVersion& version) : fd_(fd), version_(version) {}
  const std::vector<unsigned char>* page(std::int64_t number);
  void fail(FileBytes::Error error);

  int fd_ = -1;
  FileBytes::Error error_ = FileBytes::Error::None;
  FileVersion version_;
  std::unordered_map<std::int64_t, std::vector<unsigned char>> pages_;
  std::int64_t bytesRead_ = 0;
};

// A bounds-checked little-endian view of a file's pages, read as they are
// touched; the same reads as ByteReader's, so that the resource readers
// work over either.
class PagedReader {
 public:
  PagedReader() = default;
  explicit PagedReader(FilePages& file, std::int64_t size) : file_(&file), size_(size) {}

  std::int64_t size() const { return size_; }
  bool has(std::int64_t offset, std::int64_t length) const {
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
  }
  std::uint8_t u8(std::int64_t offset) const { return has(offset, 1) ? file_->byteAt(base_ + offset) : 0; }
  std::uint16_t u16(std::int64_t offset) const {
    return has(offset, 2) ? std::uint16_t(u8(offset) | (u8(offset + 1) << 8)) : 0;
  }
  std::uint32_t u32(std::int64_t offset) const {
    if (!has(offset, 4)) return 0;
    return std::uint32_t(u16(offset)) | (std::uint32_t(u16(offset + 2)) << 16);
  }
  PagedReader sub(std::int64_t offset, std::int64_t length) const {
    if (!has(offset, length)) return {};
    PagedReader part(*file_, length);
    part.base_ = base_ + offset;
    return part;
  }

 private:
  FilePages* file_ = nullptr;
  std::int64_t base_ = 0;
  std::int64_t size_ = 0;
};

}  // namespace gw
