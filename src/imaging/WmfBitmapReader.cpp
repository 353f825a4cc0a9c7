#include "imaging/WmfBitmapReader.h"

#include <QBuffer>

#include "imaging/ByteOrder.h"
#include "imaging/MagickCodec.h"
#include "imaging/QtDecoder.h"

namespace gw::imaging {

namespace {

// Where the bitmap starts inside each bitmap record's parameters.
qsizetype bitmapOffset(int function) {
  switch (function) {
    case 0x0F43: return 4 + 2 + 8 * 2;  // StretchDIB: raster operation, colour use, eight coordinates
    case 0x0B41: return 4 + 8 * 2;      // DIBStretchBlt
    case 0x0940: return 4 + 6 * 2 + 2;  // DIBBitBlt (with its reserved word)
    case 0x0D33: return 2 + 8 * 2;      // SetDIBitsToDevice
    default: return -1;
  }
}

}  // namespace

std::optional<QByteArray> bitmapOfMetafile(const QByteArray& data) {
  qsizetype at = data.startsWith("\xD7\xCD\xC6\x9A") ? 22 : 0;
  const qsizetype headerWords = le16(data, at + 2);
  if (headerWords != 9) return std::nullopt;
  at += 18;
  while (at + 6 <= data.size()) {
    const qint64 words = le32(data, at);
    const int function = le16(data, at + 4);
    if (words < 3 || function == 0) break;
    const qint64 end = at + words * 2;
    if (end > data.size()) break;
    const qsizetype offset = bitmapOffset(function);
    if (offset >= 0 && at + 6 + offset + 40 <= end) return data.mid(at + 6 + offset, end - at - 6 - offset);
    at = end;
  }
  return std::nullopt;
}

Outcome<QImage> decodeMetafile(const QByteArray& data) {
  if (const std::optional<QByteArray> dib = bitmapOfMetafile(data)) {
    // A bitmap file around the record's bitmap: its rows follow the header and colour table.
    const quint32 infoSize = le32(*dib, 0);
    const int bits = le16(*dib, 14);
    quint32 colours = le32(*dib, 32);
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    const quint32 masks = le32(*dib, 16) == 3 && infoSize == 40 ? 12 : 0;
    QByteArray file("BM");
    putLe32(file, quint32(14 + dib->size()));
    putLe32(file, 0);
    putLe32(file, 14 + infoSize + masks + colours * 4);
    file.append(*dib);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    return decodeWithQt(buffer, "bmp");
  }
  return decodeWithMagick(data, "WMF");
}

}  // namespace gw::imaging
