#pragma once
// Bounds-checked little-endian reads over bytes the program did not make.
// Every read outside the bytes gives 0 and every range test is done in
// 64-bit arithmetic, so no offset or size from a file can overflow.
// Free of Qt: the executable reads icon headers and resource tables with it
// before any Qt library is loaded.

#include <cstdint>

namespace gw {

class ByteReader {
 public:
  ByteReader() = default;
  // Any byte container with constData() and size() (QByteArray, ...).
  template <class Bytes>
  requires requires(const Bytes& b) {
    b.constData();
    b.size();
  }
  explicit ByteReader(const Bytes& bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.constData())), size_(std::int64_t(bytes.size())) {}
  ByteReader(const unsigned char* data, std::int64_t size) : data_(data), size_(size) {}

  std::int64_t size() const { return size_; }
  // True when [offset, offset + length) lies inside the bytes.
  bool has(std::int64_t offset, std::int64_t length) const {
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
  }
  const unsigned char* at(std::int64_t offset) const { return data_ + offset; }

  std::uint8_t u8(std::int64_t offset) const { return has(offset, 1) ? data_[offset] : 0; }
  std::uint16_t u16(std::int64_t offset) const {
    return has(offset, 2) ? std::uint16_t(data_[offset] | (data_[offset + 1] << 8)) : 0;
  }
  std::uint32_t u32(std::int64_t offset) const {
    if (!has(offset, 4)) return 0;
    return std::uint32_t(data_[offset]) | (std::uint32_t(data_[offset + 1]) << 8) |
           (std::uint32_t(data_[offset + 2]) << 16) | (std::uint32_t(data_[offset + 3]) << 24);
  }
  std::int16_t i16(std::int64_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
  std::int32_t i32(std::int64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

  ByteReader sub(std::int64_t offset, std::int64_t length) const {
    if (!has(offset, length)) return {};
    return ByteReader(data_ + offset, length);
  }

 private:
  const unsigned char* data_ = nullptr;
  std::int64_t size_ = 0;
};

}  // namespace gw
