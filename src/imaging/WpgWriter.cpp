/*
 * Writes a 16-byte file header and then four records: start, colour map, bitmap and end. The
 * picture is reduced to a palette first, and its indices are packed into bytes row by row before
 * the run-length coding. Each record body is built completely before it is written, because its
 * length goes in front of it.
 */
#include "imaging/WpgWriter.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

constexpr int kUnitsPerInch = 1200;
constexpr int kDotsPerInch = 75;

void putRecord(QByteArray& out, int type, const QByteArray& body) {
  out.append(char(type));
  const quint32 length = quint32(body.size());
  // The length takes one byte below 0xFF, otherwise 0xFF and one word, or two words with the high
  // one first and its top bit set. A body of 70,000 bytes (0x11170) gives 0xFF, 0x8001, 0x1170.
  if (length < 0xFF) {
    out.append(char(length));
  } else if (length < 0x8000) {
    out.append('\xFF');
    putLe16(out, length);
  } else {
    out.append('\xFF');
    putLe16(out, (length >> 16) | 0x8000);
    putLe16(out, length & 0xFFFF);
  }
  out.append(body);
}

// Runs of equal bytes as (0x80 | count, value); other bytes as (count, bytes...).
void appendRow(QByteArray& out, const QByteArray& row) {
  // The bytes 5 5 5 7 8 become 0x83 5, then 0x02 7 8. Counts stop at 127 because the top bit marks
  // a run.
  qsizetype i = 0;
  while (i < row.size()) {
    qsizetype run = 1;
    while (i + run < row.size() && run < 127 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out.append(char(0x80 | run));
      out.append(row[i]);
      i += run;
      continue;
    }
    qsizetype literal = 0;
    while (i + literal < row.size() && literal < 127) {
      const qsizetype at = i + literal;
      // Stops before a pair of equal bytes, so that the next pass codes it as a run.
      if (at + 1 < row.size() && row[at] == row[at + 1]) break;
      ++literal;
    }
    if (literal == 0) literal = 1;
    out.append(char(literal));
    out.append(row.mid(i, literal));
    i += literal;
  }
}

}  // namespace

Outcome<QByteArray> encodeWpg(const QImage& image, int bits) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (bits != 1 && bits != 4 && bits != 8) return Failure::of(err::InvalidPropertyValue);
  const int width = image.width();
  const int height = image.height();
  const qint64 unitsWide = qint64(width) * kUnitsPerInch / kDotsPerInch;
  const qint64 unitsHigh = qint64(height) * kUnitsPerInch / kDotsPerInch;
  // A pixel is 1200 / 75 = 16 units, so the 16-bit unit fields set the real limit: 4095 pixels
  // give 65,520 units, while 4096 would give 65,536.
  if (width > 0x7FFF || height > 0x7FFF || unitsWide > 0xFFFF || unitsHigh > 0xFFFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const QImage pixels = toPaletteImage(image, bits);

  QByteArray out;
  out.append("\xFFWPC", 4);
  // The records start at this offset, right after the header.
  putLe32(out, 16);
  out.append('\x01');  // WordPerfect
  out.append('\x16');  // graphics file
  out.append('\x01');
  out.append('\x00');
  putLe16(out, 0);
  putLe16(out, 0);

  QByteArray start;
  start.append('\x01');
  start.append('\x00');
  putLe16(start, quint32(unitsWide));
  putLe16(start, quint32(unitsHigh));
  putRecord(out, 0x0F, start);

  QByteArray map;
  const QList<QRgb> table = pixels.colorTable();
  putLe16(map, 0);
  putLe16(map, quint32(table.size()));
  for (QRgb colour : table) {
    map.append(char(qRed(colour)));
    map.append(char(qGreen(colour)));
    map.append(char(qBlue(colour)));
  }
  putRecord(out, 0x0E, map);

  QByteArray bitmap;
  putLe16(bitmap, quint32(width));
  putLe16(bitmap, quint32(height));
  putLe16(bitmap, quint32(bits));
  putLe16(bitmap, kDotsPerInch);
  putLe16(bitmap, kDotsPerInch);
  // Rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes, the spare bits staying 0.
  const qsizetype rowBytes = (qsizetype(width) * bits + 7) / 8;
  const int perByte = 8 / bits;
  for (int y = 0; y < height; ++y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4, then 0.
      const int shift = 8 - bits * (x % perByte + 1);
      row[x / perByte] = char(quint8(row[x / perByte]) | (paletteIndex(pixels, x, y) << shift));
    }
    // Each row is coded by itself, so no run crosses into the next row.
    appendRow(bitmap, row);
  }
  putRecord(out, 0x0B, bitmap);
  putRecord(out, 0x10, {});
  return out;
}

}  // namespace gw::imaging
