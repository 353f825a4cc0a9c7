/*
 * Reads both versions of the format and writes version 2, working on one-bit rows whose leftmost
 * pixel is the high bit. The decoder takes the size from msPaintHeader, then either copies rows of
 * fixed length or follows the row-length map and expands each row. The encoder reduces the picture
 * to two colours and collects the map and the packed rows separately, because the whole map has to
 * precede the first row.
 */
#include "imaging/MsPaintCodec.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

constexpr int kHeaderBytes = 32;
enum class MspVersion { One, Two, None };

MspVersion versionOf(const QByteArray& data) {
  if (data.startsWith("DanM")) return MspVersion::One;
  if (data.startsWith("LinS")) return MspVersion::Two;
  return MspVersion::None;
}

// The pixels start uninitialised, so the decoder has to fill each row before it returns the
// picture. A null picture means the size could not be allocated.
QImage blankPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_Mono);
  if (picture.isNull()) return picture;
  picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});  // set bits white
  return picture;
}

void copyRow(QImage& picture, int y, const QByteArray& row) {
  // QImage pads its lines to four bytes: a width of 10 gives 2 bytes of row but 4 of line. Taking
  // the smaller size keeps the copy inside both, and also cuts a row that its last run made too
  // long.
  std::memcpy(picture.scanLine(y), row.constData(), size_t(qMin<qsizetype>(row.size(), picture.bytesPerLine())));
}

// Runs of three or more equal bytes as (0, count, value), the rest as
// (count, bytes...), counts up to 255.
QByteArray encodeRow(const QByteArray& row) {
  QByteArray out;
  qsizetype i = 0;
  while (i < row.size()) {
    qsizetype run = 1;
    while (i + run < row.size() && run < 255 && row[i + run] == row[i]) ++run;
    // Two equal bytes stay literal, since a run always costs three. The row 5 5 5 5 7 8 becomes 0
    // 4 5, then 2 7 8.
    if (run >= 3) {
      out.append('\0');
      out.append(char(run));
      out.append(row[i]);
      i += run;
      continue;
    }
    qsizetype literal = 0;
    while (i + literal < row.size() && literal < 255) {
      const qsizetype at = i + literal;
      // This cannot stop on the first byte, because three equal bytes there were already taken as
      // a run. A literal count is therefore at least 1 and never mistaken for the zero that opens
      // a run.
      if (at + 2 < row.size() && row[at] == row[at + 1] && row[at] == row[at + 2]) break;
      ++literal;
    }
    out.append(char(literal));
    out.append(row.mid(i, literal));
    i += literal;
  }
  return out;
}

}  // namespace

std::optional<HeaderFacts> msPaintHeader(const QByteArray& data) {
  if (versionOf(data) == MspVersion::None || data.size() < kHeaderBytes) return std::nullopt;
  return HeaderFacts{le16(data, 4), le16(data, 6), 1};
}

Outcome<QImage> decodeMsPaint(const QByteArray& data) {
  const std::optional<HeaderFacts> header = msPaintHeader(data);
  if (!header || header->width == 0 || header->height == 0) return Failure::of(err::NotAnImage);
  const int width = int(header->width);
  const int height = int(header->height);
  const qsizetype rowBytes = (width + 7) / 8;
  QImage picture = blankPicture(width, height);
  if (picture.isNull()) return Failure::of(err::NotAnImage);

  if (versionOf(data) == MspVersion::One) {
    // One check covers all the rows, so each slice below is complete. Bytes after the last row are
    // ignored.
    if (data.size() < kHeaderBytes + rowBytes * height) return Failure::of(err::NotAnImage);
    for (int y = 0; y < height; ++y) copyRow(picture, y, data.mid(kHeaderBytes + rowBytes * y, rowBytes));
    return picture;
  }
  qsizetype at = kHeaderBytes + 2 * qsizetype(height);  // past the row-length map
  // Once this holds, the map lies wholly inside the data and the length lookups in the loop need
  // no check of their own.
  if (at > data.size()) return Failure::of(err::NotAnImage);
  for (int y = 0; y < height; ++y) {
    const qsizetype rowLength = le16(data, kHeaderBytes + 2 * y);
    const qsizetype end = at + rowLength;
    if (end > data.size()) return Failure::of(err::NotAnImage);
    QByteArray row;
    if (rowLength == 0) row.fill('\xFF', rowBytes);  // an empty row is white
    // Stops when the row is full, even if packed bytes remain. Each record must end within its own
    // row's bytes, not just within the file.
    while (at < end && row.size() < rowBytes) {
      const int type = quint8(data[at++]);
      if (type == 0) {
        if (at + 2 > end) return Failure::of(err::NotAnImage);
        row.append(qsizetype(quint8(data[at])), data[at + 1]);
        at += 2;
      } else {
        if (at + type > end) return Failure::of(err::NotAnImage);
        row.append(data.constData() + at, type);
        at += type;
      }
    }
    if (row.size() < rowBytes) return Failure::of(err::NotAnImage);
    copyRow(picture, y, row);
    // The next row starts where the map says, whatever was consumed, so surplus bytes in one row
    // do not shift the rest.
    at = end;
  }
  return picture;
}

Outcome<QByteArray> encodeMsPaint(const QImage& image) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (image.width() > 0xFFFF || image.height() > 0xFFFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const QImage pixels = toPaletteImage(image, 1);  // index 1 white
  const int width = pixels.width();
  const int height = pixels.height();
  const qsizetype rowBytes = (width + 7) / 8;

  QByteArray header;
  // Written low byte first, the first two words spell "LinS".
  const quint16 words[13] = {
      0x694C, 0x536E, quint16(width), quint16(height), 1, 1, 1, 1, quint16(width), quint16(height), 0, 0, 0};
  quint16 checksum = 0;
  // The thirteenth word is 0 and leaves the XOR unchanged, so the checksum is that of the first
  // twelve.
  for (quint16 word : words) {
    putLe16(header, word);
    checksum ^= word;
  }
  // The checksum replaces the thirteenth word (which is 0), then padding.
  header.chop(2);
  putLe16(header, checksum);
  header.append(QByteArray(kHeaderBytes - header.size(), '\0'));

  QByteArray map;
  QByteArray rows;
  for (int y = 0; y < height; ++y) {
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < width; ++x)
      if (paletteIndex(pixels, x, y) == 1) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
    // Padding bits past the width are white, as Paint leaves them.
    for (int x = width; x < rowBytes * 8; ++x) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
    const QByteArray packed = encodeRow(row);
    // The length fits its 16 bits: the widest row has 8192 bytes, and even single bytes between
    // runs of three lengthen it by only a quarter.
    putLe16(map, quint32(packed.size()));
    rows.append(packed);
  }
  return header + map + rows;
}

}  // namespace gw::imaging
