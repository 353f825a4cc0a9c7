/*
 * Writes a picture as a PCX file: a 128-byte header, the run-length coded lines and, at 8 bits, a
 * palette at the end. The colours are reduced first, so the header and the line loop work from the
 * same pixels. Every row is split into its planes, and each plane line is built in one reused
 * buffer and then coded.
 */
#include "imaging/PcxWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

#include <cstring>

namespace gw::imaging {

namespace {

// One plane line: runs as (0xC0 | count, value), single bytes below 0xC0 as they are.
void appendRunLength(QByteArray& out, const QByteArray& line) {
  const char* bytes = line.constData();
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (i < n) {
    // A run ends at 63, the most that fits in the six count bits.
    qsizetype run = 1;
    while (i + run < n && run < 63 && bytes[i + run] == bytes[i]) ++run;
    const quint8 value = quint8(bytes[i]);
    // A byte of 0xC0 or more would be read as a count, so even a single one needs a count before
    // it: 0xC8 becomes 0xC1 0xC8, while 5 5 5 becomes 0xC3 0x05.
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
  // Four bits are stored as four planes of one bit each, not as packed half bytes.
  const int planes = bits == 4 ? 4 : bits == 24 ? 3 : 1;
  const int bitsPerPlanePixel = bits == 8 || bits == 24 ? 8 : 1;
  // At one bit, 17 pixels need 3 bytes, which the next step raises to 4.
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
  // The header holds the last column and row, counted from the zero corner above, not the width
  // and height.
  putLe16(out, quint32(width - 1));
  putLe16(out, quint32(height - 1));
  putLe16(out, 72);
  putLe16(out, 72);
  QByteArray headerPalette(48, '\0');
  if (bits == 1 || bits == 4) {
    const QList<QRgb> table = pixels.colorTable();
    // The colour table has to hold all 2 or 16 entries, even if the picture uses fewer colours.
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
  // Fills the 74 bytes written so far up to 128, where the line data must begin.
  out.append(QByteArray(54, '\0'));

  // At worst each byte is a single one of 0xC0 or more and takes two. With the 769 palette bytes
  // added, the output never has to grow again.
  out.reserve(out.size() + qsizetype(height) * lineBytes * planes * 2 + 769);
  QByteArray line(lineBytes, '\0');
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < planes; ++plane) {
      // One-bit planes only set bits, and the padding bytes are never written, so the previous
      // line has to be cleared.
      line.fill('\0');
      char* bytes = line.data();
      if (bits == 24) {
        const QRgb* rgb = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // A QRgb holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        const int shift = plane == 0 ? 16 : plane == 1 ? 8 : 0;  // red, green, blue planes
        for (int x = 0; x < width; ++x) bytes[x] = char((rgb[x] >> shift) & 0xFF);
      } else if (bits == 8) {
        std::memcpy(bytes, pixels.constScanLine(y), size_t(width));
      } else {
        // Plane p takes bit p of the index: index 5 sets the pixel in planes 0 and 2.
        const uchar* indexes = pixels.constScanLine(y);
        for (int x = 0; x < width; ++x)
          if ((indexes[x] >> plane) & 1) bytes[x / 8] = char(quint8(bytes[x / 8]) | (0x80 >> (x % 8)));
      }
      // Coding each plane line by itself keeps runs from crossing into the next plane.
      appendRunLength(out, line);
    }
  }
  if (bits == 8) {
    // This marker has to stand exactly 769 bytes before the end, where decodePcx looks for it, so
    // nothing may follow the palette.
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
