#pragma once
// A regular file read whole into memory, free of Qt. Reading rather than
// mapping: a mapped file that another process shrinks kills the reader with
// SIGBUS at the first page past the new end. A file that shrinks, grows or
// is rewritten while it is read is reported as changed, never read as a
// mixture of its old and new contents.

#include <cstdint>
#include <string>
#include <vector>

#include "icons/resources/ByteReader.h"

namespace gw {

class FileBytes {
 public:
  enum class Error { None, Missing, NotAFile, Unreadable, TooLarge, Changed };

  // Reads the file at path when it is a regular file of at most limit
  // bytes (a pipe or a device is never opened).
  static FileBytes read(const char* path, std::int64_t limit);
  // Reads the first length bytes of the file (all of a shorter one).
  static FileBytes readStart(const char* path, std::int64_t length);

  bool ok() const { return error_ == Error::None; }
  Error error() const { return error_; }
  std::int64_t size() const { return std::int64_t(bytes_.size()); }
  ByteReader reader() const { return ByteReader(bytes_.data(), size()); }
  // The bytes, moved out.
  std::vector<unsigned char> take() { return std::move(bytes_); }

  // "The file changed while it was read", ...
  static const char* describe(Error error);

 private:
  static FileBytes readFirst(const char* path, std::int64_t length, bool whole);
  explicit FileBytes(Error error) : error_(error) {}
  explicit FileBytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  Error error_ = Error::None;
  std::vector<unsigned char> bytes_;
};

}  // namespace gw
