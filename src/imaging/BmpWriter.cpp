/*
 * Turns an image into the bytes of an uncompressed bitmap file held in memory. The two public
 * functions admit the depths their header kind supports and then share encode, which converts the
 * pixels once and checks the sizes before they are narrowed to header fields. It appends headers
 * and colour table in file order, then has putRow fill the rows. The offsets are computed ahead of
 * the appends, so a change to one must be matched in the other.
 */
#include "imaging/BmpWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

#include <cstring>

namespace gw::imaging {

namespace {

enum class Header { Windows, Os2 };

// Rounds up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4, so 16
// bytes. The 64-bit width keeps the product from overflowing.
qint64 rowBytes(qint64 width, int bits) { return ((width * bits + 31) / 32) * 4; }

// The pixels in the file's byte order: BGR for 24 bits, BGRA for 32, 5-5-5
// little-endian for 16 (on little-endian machines Qt's own formats are
// exactly these, so rows are copied whole).
QImage pixelsFor(const QImage& image, int bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8: return toPaletteImage(image, bits);
    case 16: return toOpaqueRgb(image).convertToFormat(QImage::Format_RGB555);
    case 24: return toOpaqueRgb(image).convertToFormat(QImage::Format_BGR888);
    default: return toArgb(image);
  }
}

// One row in the file's order, written at `out`; the padding is already zero.
void putRow(char* out, const QImage& pixels, int y, int bits) {
  const int width = pixels.width();
  const uchar* line = pixels.constScanLine(y);
  if (bits == 8) {
    std::memcpy(out, line, size_t(width));
    return;
  }
  if (bits == 1 || bits == 4) {
    const int perByte = 8 / bits;
    // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0. Bits
    // are OR-ed in, so `out` must start zeroed and the indexes must fit the depth.
    for (int x = 0; x < width; ++x)
      out[x / perByte] = char(quint8(out[x / perByte]) | line[x] << (8 - bits * (x % perByte + 1)));
    return;
  }
  const int bytesPerPixel = bits / 8;
  if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
    std::memcpy(out, line, size_t(width) * size_t(bytesPerPixel));
    return;
  }
  // 16- and 32-bit pixels are machine words, so their bytes are picked by value; 24-bit ones
  // already lie in memory as B, G, R.
  for (int x = 0; x < width; ++x) {
    char* p = out + qsizetype(x) * bytesPerPixel;
    if (bits == 16) {
      const quint16 v = reinterpret_cast<const quint16*>(line)[x];
      p[0] = char(v & 0xFF);
      p[1] = char(v >> 8);
    } else if (bits == 24) {
      p[0] = char(line[3 * x]);
      p[1] = char(line[3 * x + 1]);
      p[2] = char(line[3 * x + 2]);
    } else {
      const QRgb c = reinterpret_cast<const QRgb*>(line)[x];
      p[0] = char(qBlue(c));
      p[1] = char(qGreen(c));
      p[2] = char(qRed(c));
      p[3] = char(qAlpha(c));
    }
  }
}

Outcome<QByteArray> encode(const QImage& image, int bits, Header header) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  const QImage pixels = pixelsFor(image, bits);
  if (pixels.isNull()) return Failure::of(err::InvalidPicture);

  const qint64 width = pixels.width();
  const qint64 height = pixels.height();
  const int colours = indexed ? 1 << bits : 0;
  const int infoSize = header == Header::Windows ? 40 : 12;
  const int entrySize = header == Header::Windows ? 4 : 3;
  // At 8 bits this is 14 + 40 + 256 * 4 = 1078 for Windows and 14 + 12 + 256 * 3 = 794 for OS/2.
  const qint64 pixelOffset = 14 + infoSize + qint64(colours) * entrySize;
  const qint64 imageSize = rowBytes(width, bits) * height;
  const qint64 fileSize = pixelOffset + imageSize;
  // The core header stores width and height in 16 bits, where a larger value would be cut
  // silently.
  if (fileSize > 0x7FFFFFFF || (header == Header::Os2 && (width > 0xFFFF || height > 0xFFFF)))
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for a bitmap file."));

  QByteArray out;
  out.reserve(qsizetype(fileSize));
  out.append("BM", 2);
  putLe32(out, quint32(fileSize));
  putLe32(out, 0);
  putLe32(out, quint32(pixelOffset));
  putLe32(out, quint32(infoSize));
  if (header == Header::Windows) {
    putLe32(out, quint32(width));
    putLe32(out, quint32(height));  // positive: rows bottom-up
    putLe16(out, 1);
    putLe16(out, quint32(bits));
    putLe32(out, 0);  // uncompressed
    putLe32(out, quint32(imageSize));
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, quint32(colours));
    putLe32(out, 0);
  } else {
    putLe16(out, quint32(width));
    putLe16(out, quint32(height));
    putLe16(out, 1);
    putLe16(out, quint32(bits));
  }
  if (indexed) {
    const QList<QRgb> table = pixels.colorTable();
    for (int i = 0; i < colours; ++i) {
      // A missing entry is written as black, so the table keeps the length that pixelOffset
      // counted on.
      const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
      out.append(char(qBlue(colour)));
      out.append(char(qGreen(colour)));
      out.append(char(qRed(colour)));
      if (entrySize == 4) out.append('\0');
    }
  }
  const qsizetype rowSize = qsizetype(rowBytes(width, bits));
  const qsizetype rowsAt = out.size();
  // Zeroing sets the row padding and gives putRow the clean bytes it packs into.
  out.resize(rowsAt + rowSize * qsizetype(height), '\0');
  char* rows = out.data() + rowsAt;
  // The last picture row comes first in the file: with height 3, y = 2 goes to row 0.
  for (qint64 y = height - 1, row = 0; y >= 0; --y, ++row) putRow(rows + row * rowSize, pixels, int(y), bits);
  return out;
}

}  // namespace

Outcome<QByteArray> encodeWindowsBitmap(const QImage& image, int bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return encode(image, bits, Header::Windows);
    default: return Failure::of(err::InvalidPropertyValue);
  }
}

Outcome<QByteArray> encodeOs2Bitmap(const QImage& image, int bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8:
    case 24: return encode(image, bits, Header::Os2);
    default: return Failure::of(err::InvalidPropertyValue);
  }
}

}  // namespace gw::imaging
