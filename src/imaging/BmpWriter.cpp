#include "imaging/BmpWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

enum class Header { Windows, Os2 };

qint64 rowBytes(qint64 width, int bits) { return ((width * bits + 31) / 32) * 4; }

// One row of pixels in the file's order, padded to 4 bytes.
void appendRow(QByteArray& out, const QImage& pixels, int y, int bits) {
  const int width = pixels.width();
  const qsizetype start = out.size();
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      const int perByte = 8 / bits;
      for (int x = 0; x < width; x += perByte) {
        int byte = 0;
        for (int i = 0; i < perByte; ++i) {
          const int index = x + i < width ? paletteIndex(pixels, x + i, y) : 0;
          byte |= index << (8 - bits * (i + 1));
        }
        out.append(char(byte));
      }
      break;
    }
    case 16: {
      const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
      for (int x = 0; x < width; ++x)
        putLe16(out, (qRed(line[x]) >> 3) << 10 | (qGreen(line[x]) >> 3) << 5 | qBlue(line[x]) >> 3);
      break;
    }
    case 24:
    case 32: {
      const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        out.append(char(qBlue(line[x])));
        out.append(char(qGreen(line[x])));
        out.append(char(qRed(line[x])));
        if (bits == 32) out.append(char(qAlpha(line[x])));
      }
      break;
    }
    default: break;
  }
  while ((out.size() - start) % 4 != 0) out.append('\0');
}

Outcome<QByteArray> encode(const QImage& image, int bits, Header header) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  const bool indexed = bits == 1 || bits == 4 || bits == 8;
  const QImage pixels = indexed ? toPaletteImage(image, bits) : bits == 32 ? toArgb(image) : toOpaqueRgb(image);
  if (pixels.isNull()) return Failure::of(err::InvalidPicture);

  const qint64 width = pixels.width();
  const qint64 height = pixels.height();
  const int colours = indexed ? 1 << bits : 0;
  const int infoSize = header == Header::Windows ? 40 : 12;
  const int entrySize = header == Header::Windows ? 4 : 3;
  const qint64 pixelOffset = 14 + infoSize + qint64(colours) * entrySize;
  const qint64 imageSize = rowBytes(width, bits) * height;
  const qint64 fileSize = pixelOffset + imageSize;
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
      const QRgb colour = i < table.size() ? table[i] : qRgb(0, 0, 0);
      out.append(char(qBlue(colour)));
      out.append(char(qGreen(colour)));
      out.append(char(qRed(colour)));
      if (entrySize == 4) out.append('\0');
    }
  }
  for (qint64 y = height - 1; y >= 0; --y) appendRow(out, pixels, int(y), bits);
  return out;
}

}  // namespace

Outcome<QByteArray> encodeWindowsBitmap(const QImage& image, int bits) {
  switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: return encode(image, bits, Header::Windows);
    default: return Failure::of(err::InvalidPropertyValue);
  }
}

Outcome<QByteArray> encodeOs2Bitmap(const QImage& image, int bits) {
  switch (bits) {
    case 1: case 4: case 8: case 24: return encode(image, bits, Header::Os2);
    default: return Failure::of(err::InvalidPropertyValue);
  }
}

}  // namespace gw::imaging
