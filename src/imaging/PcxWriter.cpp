#include "imaging/PcxWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

// One plane line: runs as (0xC0 | count, value), single bytes below 0xC0 as they are.
void appendRunLength(QByteArray& out, const QByteArray& line) {
  qsizetype i = 0;
  while (i < line.size()) {
    qsizetype run = 1;
    while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
    const quint8 value = quint8(line[i]);
    if (run > 1 || value >= 0xC0) out.append(char(0xC0 | run));
    out.append(char(value));
    i += run;
  }
}

}  // namespace

Outcome<QByteArray> encodePcx(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return Failure::of(err::InvalidPropertyValue);
  if (image.width() > 0xFFFF || image.height() > 0xFFFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const int width = image.width();
  const int height = image.height();
  const bool indexed = bits != 24;
  const int planes = bits == 4 ? 4 : bits == 24 ? 3 : 1;
  const int bitsPerPlanePixel = bits == 8 || bits == 24 ? 8 : 1;
  qsizetype lineBytes = (qsizetype(width) * bitsPerPlanePixel + 7) / 8;
  lineBytes += lineBytes % 2;  // even, as the format asks

  const QImage pixels = indexed ? toPaletteImage(image, bits) : toOpaqueRgb(image);
  QByteArray out;
  out.append('\x0A');
  out.append('\x05');
  out.append('\x01');
  out.append(char(bitsPerPlanePixel));
  putLe16(out, 0);
  putLe16(out, 0);
  putLe16(out, quint32(width - 1));
  putLe16(out, quint32(height - 1));
  putLe16(out, 72);
  putLe16(out, 72);
  QByteArray headerPalette(48, '\0');
  if (bits == 1 || bits == 4) {
    const QList<QRgb> table = pixels.colorTable();
    for (int i = 0; i < (1 << bits) && i < 16; ++i) {
      headerPalette[3 * i] = char(qRed(table[i]));
      headerPalette[3 * i + 1] = char(qGreen(table[i]));
      headerPalette[3 * i + 2] = char(qBlue(table[i]));
    }
  }
  out.append(headerPalette);
  out.append('\0');
  out.append(char(planes));
  putLe16(out, quint32(lineBytes));
  putLe16(out, 1);  // colour palette
  putLe16(out, 0);
  putLe16(out, 0);
  out.append(QByteArray(54, '\0'));

  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < planes; ++plane) {
      QByteArray line(lineBytes, '\0');
      for (int x = 0; x < width; ++x) {
        if (bits == 24) {
          const QRgb colour = reinterpret_cast<const QRgb*>(pixels.constScanLine(y))[x];
          line[x] = char(plane == 0 ? qRed(colour) : plane == 1 ? qGreen(colour) : qBlue(colour));
        } else if (bits == 8) {
          line[x] = char(paletteIndex(pixels, x, y));
        } else if ((paletteIndex(pixels, x, y) >> plane) & 1) {
          line[x / 8] = char(quint8(line[x / 8]) | (0x80 >> (x % 8)));
        }
      }
      appendRunLength(out, line);
    }
  }
  if (bits == 8) {
    out.append('\x0C');
    const QList<QRgb> table = pixels.colorTable();
    for (int i = 0; i < 256; ++i) {
      out.append(char(qRed(table[i])));
      out.append(char(qGreen(table[i])));
      out.append(char(qBlue(table[i])));
    }
  }
  return out;
}

}  // namespace gw::imaging
