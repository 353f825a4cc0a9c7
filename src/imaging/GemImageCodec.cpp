/*
 * Reads and writes one-plane GEM bit images held in memory. Decoding takes the sizes from
 * gemImageHeader, then expands each coded row into a buffer and copies it to as many lines as its
 * repeat count asks. Encoding goes the other way: the picture is reduced to black and white, equal
 * neighbouring rows are folded into one repeat, and encodeRow packs the bytes. Both sides treat a
 * set bit as black, so the two must change together.
 */
#include "imaging/GemImageCodec.h"

#include "imaging/ByteOrder.h"
#include "imaging/ColourReduction.h"

namespace gw::imaging {

namespace {

constexpr int kMicronsPerPixel = 85;  // about 300 dots per inch

// One row: solid runs of 0x00 or 0xFF bytes, bit strings for the rest.
QByteArray encodeRow(const QByteArray& row) {
  QByteArray out;
  qsizetype i = 0;
  while (i < row.size()) {
    const quint8 byte = quint8(row[i]);
    if (byte == 0x00 || byte == 0xFF) {
      // The length shares a byte with the colour bit, hence the cap of 127: five 0xFF bytes become
      // 0x85. A run holds at least one byte, so the codes 0x00 and 0x80, which mean something else
      // to the decoder, cannot come out here.
      qsizetype run = 1;
      while (i + run < row.size() && run < 127 && quint8(row[i + run]) == byte) ++run;
      out.append(char((byte == 0xFF ? 0x80 : 0x00) | run));
      i += run;
      continue;
    }
    qsizetype literal = 0;
    while (i + literal < row.size() && literal < 255) {
      const quint8 next = quint8(row[i + literal]);
      if (next == 0x00 || next == 0xFF) break;
      ++literal;
    }
    out.append('\x80');
    out.append(char(literal));
    out.append(row.mid(i, literal));
    i += literal;
  }
  return out;
}

}  // namespace

std::optional<HeaderFacts> gemImageHeader(const QByteArray& data) {
  if (data.size() < 16) return std::nullopt;
  return HeaderFacts{be16(data, 12), be16(data, 14), be16(data, 4)};
}

Outcome<QImage> decodeGemImage(const QByteArray& data) {
  const std::optional<HeaderFacts> header = gemImageHeader(data);
  if (!header || header->width == 0 || header->height == 0) return Failure::of(err::NotAnImage);
  if (header->bitsPerPixel != 1) return Failure::of(err::NoCodec);
  const int width = int(header->width);
  const int height = int(header->height);
  const int patternLength = be16(data, 6);
  const qsizetype rowBytes = (width + 7) / 8;
  QImage picture(width, height, QImage::Format_Mono);
  if (picture.isNull()) return Failure::of(err::NotAnImage);
  picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});

  // The header gives its own length in words, so 8 means the rows start at byte 16.
  qsizetype at = qsizetype(be16(data, 2)) * 2;
  int y = 0;
  while (y < height) {
    int repeat = 1;
    QByteArray row;
    while (row.size() < rowBytes) {
      if (at >= data.size()) return Failure::of(err::NotAnImage);
      const quint8 code = quint8(data[at++]);
      if (code == 0x00) {
        if (at >= data.size()) return Failure::of(err::NotAnImage);
        const quint8 count = quint8(data[at++]);
        if (count == 0) {  // vertical repeat: 00 00 FF n
          if (at + 2 > data.size() || quint8(data[at]) != 0xFF) return Failure::of(err::NotAnImage);
          repeat = quint8(data[at + 1]);
          at += 2;
          // The repeat adds no bytes to the row; the codes that follow still have to fill it.
          continue;
        }
        if (at + patternLength > data.size()) return Failure::of(err::NotAnImage);
        for (int i = 0; i < count; ++i) row.append(data.constData() + at, patternLength);
        at += patternLength;
      } else if (code == 0x80) {
        if (at >= data.size()) return Failure::of(err::NotAnImage);
        const int count = quint8(data[at++]);
        if (at + count > data.size()) return Failure::of(err::NotAnImage);
        row.append(data.constData() + at, count);
        at += count;
      } else {
        row.append(code & 0x7F, (code & 0x80) ? '\xFF' : '\0');
      }
    }
    // A count of 0 still gives one line, and a count beyond the last line is cut off. Bytes a code
    // ran past the row's end are dropped, not carried to the next line.
    for (int i = 0; i < qMax(repeat, 1) && y < height; ++i, ++y)
      std::memcpy(picture.scanLine(y), row.constData(), size_t(qMin<qsizetype>(rowBytes, picture.bytesPerLine())));
  }
  return picture;
}

Outcome<QByteArray> encodeGemImage(const QImage& image) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  if (image.width() > 0x7FFF || image.height() > 0x7FFF)
    return Failure::of(err::InvalidPropertyValue, QStringLiteral("The picture is too large for this format."));
  const QImage pixels = toPaletteImage(image, 1);  // index 0 black
  const int width = pixels.width();
  const int height = pixels.height();
  const qsizetype rowBytes = (width + 7) / 8;

  QByteArray out;
  for (quint32 word :
       {1u, 8u, 1u, 1u, quint32(kMicronsPerPixel), quint32(kMicronsPerPixel), quint32(width), quint32(height)})
    putBe16(out, word);
  auto rowAt = [&](int y) {
    QByteArray row(rowBytes, '\0');
    // A black pixel at x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    for (int x = 0; x < width; ++x)
      if (paletteIndex(pixels, x, y) == 0) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
    return row;
  };
  int y = 0;
  while (y < height) {
    const QByteArray row = rowAt(y);
    // Three equal rows are written as 00 00 FF 03 and the row once; 600 take counts of 255, 255
    // and 90, as the count is one byte.
    int repeat = 1;
    while (y + repeat < height && repeat < 255 && rowAt(y + repeat) == row) ++repeat;
    if (repeat > 1) out.append(QByteArray("\x00\x00\xFF", 3) + char(repeat));
    out.append(encodeRow(row));
    y += repeat;
  }
  return out;
}

}  // namespace gw::imaging
