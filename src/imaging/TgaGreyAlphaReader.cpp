/*
 * Decodes grey and alpha pictures in three steps: the header is checked, the pairs are brought
 * into one plain buffer whatever their encoding, and that buffer is laid out as ARGB32 by the
 * descriptor's direction bits. Every refusal, short data included, gives the same failure.
 */
#include "imaging/TgaGreyAlphaReader.h"

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

constexpr qsizetype kHeaderBytes = 18;
constexpr quint32 kRawGrey = 3;
constexpr quint32 kRunLengthGrey = 11;
constexpr quint32 kRightToLeft = 0x10;
constexpr quint32 kTopDown = 0x20;

// Where the pixels start: after the header, the picture's identification
// text and any colour map.
qsizetype pixelsStart(const QByteArray& data) {
  const qsizetype identification = qsizetype(byteAt(data, 0));
  // The map counts only when byte 1 announces one; its entries take whole bytes, so 15 bits give
  // (15 + 7) / 8 = 2.
  const qsizetype mapEntries = byteAt(data, 1) != 0 ? le16(data, 5) : 0;
  const qsizetype mapEntryBytes = (qsizetype(byteAt(data, 7)) + 7) / 8;
  return kHeaderBytes + identification + mapEntries * mapEntryBytes;
}

// The grey and alpha pairs in storage order, unpacked from runs when the
// picture is run-length encoded; empty when the data ends first.
QByteArray storedPairs(const QByteArray& data, qsizetype at, qint64 pixels, bool runLength) {
  const qint64 bytes = pixels * 2;
  if (!runLength) return at + bytes <= data.size() ? data.mid(at, bytes) : QByteArray();
  QByteArray pairs;
  pairs.reserve(bytes);
  while (pairs.size() < bytes) {
    if (at >= data.size()) return {};
    const quint32 packet = byteAt(data, at++);
    // The low seven bits hold the count less one: 0x83 repeats one pair 4 times, 0x02 is followed
    // by 3 pairs.
    const qint64 count = qint64(packet & 0x7F) + 1;
    // A packet may run past the picture's last pixel; the surplus is dropped so that the buffer
    // never exceeds its size.
    const qint64 take = std::min(count, (bytes - pairs.size()) / 2);
    if (packet & 0x80) {  // one pair repeated
      if (at + 2 > data.size()) return {};
      for (qint64 i = 0; i < take; ++i) pairs.append(data.constData() + at, 2);
      at += 2;
    } else {  // that many pairs as they are
      if (at + count * 2 > data.size()) return {};
      pairs.append(data.constData() + at, take * 2);
      at += count * 2;
    }
  }
  return pairs;
}

}  // namespace

bool isGreyAlphaTga(const QByteArray& head) {
  const quint32 type = byteAt(head, 2);
  return head.size() >= kHeaderBytes && (type == kRawGrey || type == kRunLengthGrey) && byteAt(head, 16) == 16;
}

Outcome<QImage> decodeGreyAlphaTga(const QByteArray& data) {
  if (!isGreyAlphaTga(data)) return Failure::of(err::NotAnImage);
  const int width = le16(data, 12);
  const int height = le16(data, 14);
  if (width == 0 || height == 0 || !withinPixelLimit(width, height)) return Failure::of(err::NotAnImage);
  const quint32 descriptor = byteAt(data, 17);
  const QByteArray pairs =
      storedPairs(data, pixelsStart(data), qint64(width) * height, byteAt(data, 2) == kRunLengthGrey);
  // The picture has at least one pixel here, so an empty buffer can only mean that the data ended
  // early.
  if (pairs.isEmpty()) return Failure::of(err::NotAnImage);
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull()) return Failure::of(err::NotAnImage);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine((descriptor & kTopDown) ? y : height - 1 - y));
    for (int x = 0; x < width; ++x) {
      const qsizetype at = (qsizetype(y) * width + x) * 2;
      const int grey = int(byteAt(pairs, at));
      row[(descriptor & kRightToLeft) ? width - 1 - x : x] = qRgba(grey, grey, grey, int(byteAt(pairs, at + 1)));
    }
  }
  return picture;
}

}  // namespace gw::imaging
