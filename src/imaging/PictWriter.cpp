/*
 * Builds the file in memory in the order a reader plays it back: 512 zero bytes, frame, header,
 * clip region, one bitmap opcode and the end opcode. encodePict checks the request, then takes
 * either the direct-colour or the palette branch. Both write a pixel map, a source and a
 * destination rectangle and a transfer mode, then send their rows through putRow. The rowBytes put
 * in the pixel map must be the one given to putRow, because a reader decides from it whether and
 * how rows are packed.
 */
#include "imaging/PictWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"
#include "imaging/PackBits.h"

namespace gw::imaging {

namespace {

constexpr quint32 kSeventyTwoDpi = 0x00480000;  // 72.0 as a fixed-point number

// Corners go out as top, left, bottom, right, so height comes before width.
void putRect(QByteArray& out, int width, int height) {
  putBe16(out, 0);
  putBe16(out, 0);
  putBe16(out, quint32(height));
  putBe16(out, quint32(width));
}

void putPixMap(QByteArray& out, int rowBytes, int width, int height, int packType, int pixelType, int pixelSize,
               int componentCount, int componentSize) {
  // The high bit tells a reader that a pixel map follows, not a plain one-bit bitmap.
  putBe16(out, quint32(rowBytes) | 0x8000);
  putRect(out, width, height);
  putBe16(out, 0);  // version
  putBe16(out, quint32(packType));
  putBe32(out, 0);
  putBe32(out, kSeventyTwoDpi);
  putBe32(out, kSeventyTwoDpi);
  putBe16(out, quint32(pixelType));
  putBe16(out, quint32(pixelSize));
  putBe16(out, quint32(componentCount));
  putBe16(out, quint32(componentSize));
  putBe32(out, 0);
  putBe32(out, 0);
  putBe32(out, 0);
}

// A row: unpacked when short, else PackBits with its byte count.
void putRow(QByteArray& out, const QByteArray& row, int rowBytes) {
  if (rowBytes < 8) {
    out.append(row);
    return;
  }
  const QByteArray packed = packBits(row);
  // The width of the count depends on rowBytes, not on the packed size. Up to 250 one byte is
  // enough: PackBits adds at most one byte per 128, so 250 bytes grow to 252 at worst.
  if (rowBytes > 250)
    putBe16(out, quint32(packed.size()));
  else
    out.append(char(packed.size()));
  out.append(packed);
}

}  // namespace

Outcome<QByteArray> encodePict(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  const int width = image.width();
  const int height = image.height();
  if (width > 0x3FFF || height > 0x7FFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));

  QByteArray out(512, '\0');
  putBe16(out, 0);  // picture size: unused in version 2
  putRect(out, width, height);
  putBe16(out, 0x0011);
  putBe16(out, 0x02FF);
  putBe16(out, 0x0C00);  // header: extended version 2
  putBe16(out, 0xFFFE);
  putBe16(out, 0);
  putBe32(out, kSeventyTwoDpi);
  putBe32(out, kSeventyTwoDpi);
  putRect(out, width, height);
  putBe32(out, 0);
  putBe16(out, 0x0001);  // clip region: the whole frame
  // The region's size counts itself: 2 bytes plus the 8 of its rectangle.
  putBe16(out, 10);
  putRect(out, width, height);

  if (bits == 24) {
    const QImage rgb = toOpaqueRgb(image);
    const int rowBytes = width * 4;
    putBe16(out, 0x009A);
    putBe32(out, 0x000000FF);
    putPixMap(out, rowBytes, width, height, 4, 16, 32, 3, 8);
    // Source and destination are the same rectangle, so the bitmap is drawn unscaled.
    putRect(out, width, height);
    putRect(out, width, height);
    putBe16(out, 0);  // source copy
    for (int y = 0; y < height; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      QByteArray row;
      // Only a one-pixel-wide picture gets here (rowBytes 4). Its rows are stored unpacked, so
      // they need whole 32-bit pixels with a leading pad byte.
      if (rowBytes < 8) {
        for (int x = 0; x < width; ++x) {
          row.append('\0');
          row.append(char(qRed(line[x])));
          row.append(char(qGreen(line[x])));
          row.append(char(qBlue(line[x])));
        }
      } else {
        // Components lie one after another: at width 5, red fills bytes 0-4, green 5-9 and blue
        // 10-14. The pad byte is dropped, though rowBytes still counts it as 20.
        row.resize(qsizetype(width) * 3);
        for (int x = 0; x < width; ++x) {
          row[x] = char(qRed(line[x]));
          row[width + x] = char(qGreen(line[x]));
          row[2 * width + x] = char(qBlue(line[x]));
        }
      }
      putRow(out, row, rowBytes);
    }
  } else {
    const QImage pixels = toPaletteImage(image, bits);
    // Rows are rounded up to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 = 2 words,
    // so 4 bytes.
    const int rowBytes = ((width * bits + 15) / 16) * 2;
    putBe16(out, 0x0098);
    putPixMap(out, rowBytes, width, height, 0, 0, bits, 1, bits);
    const QList<QRgb> table = pixels.colorTable();
    putBe32(out, 0);
    putBe16(out, 0);
    // The table stores its last index, not its number of entries.
    putBe16(out, quint32(table.size() - 1));
    for (int i = 0; i < table.size(); ++i) {
      putBe16(out, quint32(i));
      // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and full
      // intensity stays full.
      putBe16(out, quint32(qRed(table[i]) * 257));
      putBe16(out, quint32(qGreen(table[i]) * 257));
      putBe16(out, quint32(qBlue(table[i]) * 257));
    }
    putRect(out, width, height);
    putRect(out, width, height);
    putBe16(out, 0);
    for (int y = 0; y < height; ++y) {
      QByteArray row(rowBytes, '\0');
      for (int x = 0; x < width; ++x) {
        const int index = paletteIndex(pixels, x, y);
        const int perByte = 8 / bits;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        const int shift = 8 - bits * (x % perByte + 1);
        row[x / perByte] = char(quint8(row[x / perByte]) | (index << shift));
      }
      putRow(out, row, rowBytes);
    }
  }
  if (out.size() % 2) out.append('\0');  // opcodes start on even offsets
  putBe16(out, 0x00FF);
  return out;
}

}  // namespace gw::imaging
