/*
 * Turns a picture into a raster file in memory: the requested bits choose a stored depth, the
 * picture is reduced once to palette indices or 32-bit pixels, and header, colour map and rows
 * follow in that order. The header carries the data and map sizes, so both are settled before its
 * first word is written.
 */
#include "imaging/SunRasterWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

Outcome<QByteArray> encodeSunRaster(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  int depth = 0;
  switch (bits) {
    case 1: depth = 1; break;
    case 4:
    case 8: depth = 8; break;
    case 16:
    case 24: depth = 24; break;
    case 32: depth = 32; break;
    default: return Failure::of(err::InvalidPropertyValue);
  }
  const int width = image.width();
  const int height = image.height();
  const QImage pixels = depth <= 8 ? toPaletteImage(image, bits) : depth == 32 ? toArgb(image) : toOpaqueRgb(image);
  // Rounds the row up to whole 16-bit units: 3 pixels of 24 bits are 72 bits, hence (72 + 15) / 16
  // = 5 units or 10 bytes, the last one padding.
  const qsizetype rowBytes = ((qsizetype(width) * depth + 15) / 16) * 2;
  const qint64 dataBytes = qint64(rowBytes) * height;
  if (dataBytes > 0x7FFFFFFF) return Failure::of(err::InvalidPropertyValue);

  QByteArray map;
  if (depth == 8) {
    const QList<QRgb> table = pixels.colorTable();
    // The map is stored by planes, not as one triple per colour.
    for (QRgb colour : table) map.append(char(qRed(colour)));
    for (QRgb colour : table) map.append(char(qGreen(colour)));
    for (QRgb colour : table) map.append(char(qBlue(colour)));
  }
  QByteArray out;
  for (quint32 word : {0x59A66A95u, quint32(width), quint32(height), quint32(depth), quint32(dataBytes), 1u,
                       map.isEmpty() ? 0u : 1u, quint32(map.size())})
    putBe32(out, word);
  out.append(map);
  for (int y = 0; y < height; ++y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      if (depth == 1) {
        // Index 0 sets the bit, leftmost pixel in the top bit: x = 10 sets 0x20 in byte 1.
        if (paletteIndex(pixels, x, y) == 0) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
      } else if (depth == 8) {
        row[x] = char(paletteIndex(pixels, x, y));
      } else {
        QRgb c = reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x];
        // Clearing the low three bits leaves 32 levels a channel: 255 becomes 248.
        if (bits == 16) c = qRgb(qRed(c) & 0xF8, qGreen(c) & 0xF8, qBlue(c) & 0xF8);
        const qsizetype at = qsizetype(x) * (depth / 8);
        qsizetype i = at;
        if (depth == 32) row[i++] = char(qAlpha(c));
        row[i++] = char(qBlue(c));
        row[i++] = char(qGreen(c));
        row[i] = char(qRed(c));
      }
    }
    out.append(row);
  }
  return out;
}

}  // namespace gw::imaging
