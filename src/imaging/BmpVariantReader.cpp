#include "imaging/BmpVariantReader.h"

#include <bit>

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

constexpr qsizetype kFileHeader = 14;
constexpr quint32 kCoreHeader = 12;
constexpr quint32 kInfoHeader = 40;
constexpr quint32 kLargestHeader = 124;
constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kBitFields = 3;

struct BmpLayout {
  qint64 width = 0;
  qint64 height = 0;  // rows stored bottom-up
  bool topDown = false;
  int bits = 0;
  quint32 compression = kRgb;
  quint32 headerSize = 0;
  quint32 pixelsAt = 0;
};

BmpLayout layoutOf(const QByteArray& data) {
  BmpLayout layout;
  layout.headerSize = le32(data, 14);
  layout.pixelsAt = le32(data, 10);
  if (layout.headerSize == kCoreHeader) {
    layout.width = le16(data, 18);
    layout.height = le16(data, 20);
    layout.bits = le16(data, 24);
    return layout;
  }
  layout.width = qint32(le32(data, 18));
  const qint32 height = qint32(le32(data, 22));
  layout.topDown = height < 0;
  layout.height = height < 0 ? -qint64(height) : height;
  layout.bits = le16(data, 28);
  layout.compression = le32(data, 30);
  return layout;
}

bool isCorePalette(const BmpLayout& layout) {
  return layout.headerSize == kCoreHeader && (layout.bits == 1 || layout.bits == 4 || layout.bits == 8);
}
bool isRle8(const BmpLayout& layout) {
  return layout.headerSize >= kInfoHeader && layout.bits == 8 && layout.compression == kRle8 && !layout.topDown;
}
bool isSixteenBit(const BmpLayout& layout) {
  return layout.headerSize >= kInfoHeader && layout.headerSize <= kLargestHeader && layout.bits == 16 &&
         (layout.compression == kRgb || layout.compression == kBitFields);
}

// The palette entries the file holds before its pixels (at most 256),
// entries of 3 bytes (OS/2) or 4; the missing ones black.
QList<QRgb> paletteOf(const QByteArray& data, const BmpLayout& layout, qsizetype at, int entryBytes) {
  const int entries = layout.bits <= 8 ? 1 << layout.bits : 0;
  const qsizetype end = layout.pixelsAt > at ? std::min<qsizetype>(layout.pixelsAt, data.size()) : data.size();
  QList<QRgb> palette(entries, qRgb(0, 0, 0));
  for (int i = 0; i < entries && at + (i + 1) * entryBytes <= end; ++i) {
    const qsizetype entry = at + i * entryBytes;
    palette[i] = qRgb(int(byteAt(data, entry + 2)), int(byteAt(data, entry + 1)), int(byteAt(data, entry)));
  }
  return palette;
}

// Where the pixels start: as the file header says, or after the palette
// when it says nothing sensible.
qsizetype pixelStart(const BmpLayout& layout, qsizetype afterPalette) {
  return layout.pixelsAt >= kFileHeader + kCoreHeader ? qsizetype(layout.pixelsAt) : afterPalette;
}

qsizetype rowBytes(const BmpLayout& layout) { return ((layout.width * layout.bits + 31) / 32) * 4; }

// Uncompressed rows must all be there: a truncated file is refused before
// any picture is made for it.
bool holdsAllRows(const QByteArray& data, const BmpLayout& layout, qsizetype start) {
  return layout.width > 0 && layout.height > 0 && withinPixelLimit(layout.width, layout.height) &&
         start + rowBytes(layout) * layout.height <= data.size();
}

Outcome<QImage> blankPicture(const BmpLayout& layout, QImage::Format format) {
  if (layout.width <= 0 || layout.height <= 0 || !withinPixelLimit(layout.width, layout.height))
    return Failure::of(err::NotAnImage);
  QImage picture(int(layout.width), int(layout.height), format);
  if (picture.isNull()) return Failure::of(err::NotAnImage);
  picture.fill(0);
  return picture;
}

// The row of the picture that stored row y (counted from the file's first) is.
int pictureRow(const BmpLayout& layout, qint64 y) { return int(layout.topDown ? y : layout.height - 1 - y); }

Outcome<QImage> decodeCorePalette(const QByteArray& data, const BmpLayout& layout) {
  const qsizetype paletteAt = kFileHeader + kCoreHeader;
  const qsizetype start = pixelStart(layout, paletteAt + 3 * (qsizetype(1) << layout.bits));
  if (!holdsAllRows(data, layout, start)) return Failure::of(err::NotAnImage);
  Outcome<QImage> picture = blankPicture(layout, QImage::Format_Indexed8);
  if (!picture) return picture;
  picture->setColorTable(paletteOf(data, layout, paletteAt, 3));
  const qsizetype stride = rowBytes(layout);
  const int perByte = 8 / layout.bits;
  const int mask = (1 << layout.bits) - 1;
  for (qint64 y = 0; y < layout.height; ++y) {
    uchar* row = picture->scanLine(pictureRow(layout, y));
    for (qint64 x = 0; x < layout.width; ++x) {
      const quint32 byte = byteAt(data, start + y * stride + x / perByte);
      const int shift = 8 - layout.bits * int(x % perByte + 1);
      row[x] = uchar((byte >> shift) & mask);
    }
  }
  return picture;
}

Outcome<QImage> decodeRle8(const QByteArray& data, const BmpLayout& layout) {
  const qsizetype paletteAt = kFileHeader + layout.headerSize;
  Outcome<QImage> picture = blankPicture(layout, QImage::Format_Indexed8);
  if (!picture) return picture;
  picture->setColorTable(paletteOf(data, layout, paletteAt, 4));
  qsizetype at = pixelStart(layout, paletteAt + 4 * 256);
  qint64 x = 0;
  qint64 y = 0;
  auto put = [&](quint32 index) {
    if (x < layout.width && y < layout.height) picture->scanLine(pictureRow(layout, y))[x] = uchar(index);
    ++x;
  };
  // Data may stop without the end-of-picture code once the last row is
  // reached, as other readers allow; stopping before it is a truncated file.
  auto cutShort = [&] { return y < layout.height - 1; };
  bool ended = false;
  while (!ended && y < layout.height) {
    if (at + 1 >= data.size()) {
      if (cutShort()) return Failure::of(err::NotAnImage);
      break;
    }
    const quint32 count = byteAt(data, at);
    const quint32 value = byteAt(data, at + 1);
    at += 2;
    if (count > 0) {  // a run of one index, clipped to the row
      for (quint32 i = 0; i < count && x < layout.width; ++i) put(value);
    } else if (value == 0) {  // end of row
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      ended = true;
    } else if (value == 2) {  // move right and up
      x += byteAt(data, at);
      y += byteAt(data, at + 1);
      at += 2;
    } else {  // that many indices as they are, padded to an even count
      if (at + value > data.size() && cutShort()) return Failure::of(err::NotAnImage);
      for (quint32 i = 0; i < value && at + i < data.size(); ++i) put(byteAt(data, at + i));
      at += value + (value & 1);
    }
  }
  return picture;
}

struct ChannelMask {
  quint32 mask = 0;
  int shift = 0;
  int bits = 0;
};

ChannelMask channelOf(quint32 mask) {
  if (mask == 0) return {};
  return {mask, std::countr_zero(mask), std::popcount(mask)};
}

// Masks of one run of bits each, within 16 bits: others are no bitmap
// any reader agrees on.
bool usable(const ChannelMask& channel) {
  if (channel.mask == 0) return true;
  return channel.mask <= 0xFFFF && (channel.mask >> channel.shift) == (1u << channel.bits) - 1;
}

int valueOf(quint32 pixel, const ChannelMask& channel, int absent) {
  if (channel.mask == 0) return absent;
  return widenedChannel((pixel & channel.mask) >> channel.shift, channel.bits);
}

Outcome<QImage> decodeSixteenBit(const QByteArray& data, const BmpLayout& layout) {
  ChannelMask red = channelOf(0x7C00), green = channelOf(0x03E0), blue = channelOf(0x001F), alpha;
  qsizetype afterMasks = kFileHeader + layout.headerSize;
  if (layout.compression == kBitFields) {
    red = channelOf(le32(data, 54));
    green = channelOf(le32(data, 58));
    blue = channelOf(le32(data, 62));
    if (layout.headerSize >= 56) alpha = channelOf(le32(data, 66));
    if (layout.headerSize == kInfoHeader) afterMasks += 12;
  }
  if (!usable(red) || !usable(green) || !usable(blue) || !usable(alpha)) return Failure::of(err::NotAnImage);
  const qsizetype start = pixelStart(layout, afterMasks);
  if (!holdsAllRows(data, layout, start)) return Failure::of(err::NotAnImage);
  Outcome<QImage> picture = blankPicture(layout, alpha.mask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (!picture) return picture;
  const qsizetype stride = rowBytes(layout);
  for (qint64 y = 0; y < layout.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture->scanLine(pictureRow(layout, y)));
    for (qint64 x = 0; x < layout.width; ++x) {
      const quint32 pixel = le16(data, start + y * stride + 2 * x);
      row[x] =
          qRgba(valueOf(pixel, red, 0), valueOf(pixel, green, 0), valueOf(pixel, blue, 0), valueOf(pixel, alpha, 255));
    }
  }
  return picture;
}

}  // namespace

int widenedChannel(quint32 value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return int((value >> (bits - 8)) & 0xFF);
  const quint32 top = value << (8 - bits);
  quint32 widened = top;
  for (int filled = bits; filled < 8; filled += bits) widened |= top >> filled;
  return int(widened & 0xFF);
}

bool isBmpVariantReadHere(const QByteArray& head) {
  if (!head.startsWith("BM") || head.size() < kFileHeader + 16) return false;
  const BmpLayout layout = layoutOf(head);
  return isCorePalette(layout) || isRle8(layout) || isSixteenBit(layout);
}

Outcome<QImage> decodeBmpVariant(const QByteArray& data) {
  const BmpLayout layout = layoutOf(data);
  if (isCorePalette(layout)) return decodeCorePalette(data, layout);
  if (isRle8(layout)) return decodeRle8(data, layout);
  if (isSixteenBit(layout)) return decodeSixteenBit(data, layout);
  return Failure::of(err::NotAnImage);
}

}  // namespace gw::imaging
