#pragma once
// Reading and writing little- and big-endian integers in byte arrays; reads
// past the end give 0, so header parsers need no separate length checks.

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

namespace gw::imaging {

inline quint32 byteAt(const QByteArray& bytes, qsizetype at) {
  return at >= 0 && at < bytes.size() ? quint8(bytes[at]) : 0u;
}
inline quint16 le16(const QByteArray& b, qsizetype at) { return quint16(byteAt(b, at) | byteAt(b, at + 1) << 8); }
inline quint32 le32(const QByteArray& b, qsizetype at) { return le16(b, at) | quint32(le16(b, at + 2)) << 16; }
inline quint16 be16(const QByteArray& b, qsizetype at) { return quint16(byteAt(b, at) << 8 | byteAt(b, at + 1)); }
inline quint32 be32(const QByteArray& b, qsizetype at) { return quint32(be16(b, at)) << 16 | be16(b, at + 2); }

inline void putLe16(QByteArray& b, quint32 v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
inline void putLe32(QByteArray& b, quint32 v) {
  putLe16(b, v & 0xFFFF);
  putLe16(b, v >> 16);
}
inline void putBe16(QByteArray& b, quint32 v) {
  b.append(char((v >> 8) & 0xFF));
  b.append(char(v & 0xFF));
}
inline void putBe32(QByteArray& b, quint32 v) {
  putBe16(b, v >> 16);
  putBe16(b, v & 0xFFFF);
}

}  // namespace gw::imaging
