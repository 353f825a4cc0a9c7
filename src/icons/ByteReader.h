#pragma once
// Bounds-checked little-endian reads over bytes the program did not make.
// Every read outside the bytes gives 0 and every range test is done in
// 64-bit arithmetic, so no offset or size from a file can overflow.

#include <QByteArray>
#include <QtGlobal>

namespace gw {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(const QByteArray& bytes)
      : data_(reinterpret_cast<const uchar*>(bytes.constData())), size_(bytes.size()) {}
  ByteReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

  qint64 size() const { return size_; }
  // True when [offset, offset + length) lies inside the bytes.
  bool has(qint64 offset, qint64 length) const {
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
  }
  const uchar* at(qint64 offset) const { return data_ + offset; }

  quint8 u8(qint64 offset) const { return has(offset, 1) ? data_[offset] : 0; }
  quint16 u16(qint64 offset) const { return has(offset, 2) ? quint16(data_[offset] | (data_[offset + 1] << 8)) : 0; }
  quint32 u32(qint64 offset) const {
    if (!has(offset, 4)) return 0;
    return quint32(data_[offset]) | (quint32(data_[offset + 1]) << 8) | (quint32(data_[offset + 2]) << 16) |
           (quint32(data_[offset + 3]) << 24);
  }
  qint16 i16(qint64 offset) const { return static_cast<qint16>(u16(offset)); }
  qint32 i32(qint64 offset) const { return static_cast<qint32>(u32(offset)); }

  // The bytes [offset, offset + length) as a copy; empty when outside.
  QByteArray slice(qint64 offset, qint64 length) const {
    if (!has(offset, length)) return {};
    return QByteArray(reinterpret_cast<const char*>(data_ + offset), length);
  }
  ByteReader sub(qint64 offset, qint64 length) const {
    if (!has(offset, length)) return {};
    return ByteReader(data_ + offset, length);
  }

 private:
  const uchar* data_ = nullptr;
  qint64 size_ = 0;
};

}  // namespace gw
