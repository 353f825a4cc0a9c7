/*
 * Decodes palette pictures by walking the file's sections in order with one running offset, at:
 * the 26-byte header, the colour table, two skipped sections, the compression word and the pixels.
 * Only the first channel is used, as the palette indexes; further channels are left unread.
 */
#include "imaging/PsdIndexedReader.h"

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PackBits.h"

namespace gw::imaging {

// Mode 2 at offset 24 is indexed colour, and offset 22 holds the bits per channel.
bool isIndexedPsd(const QByteArray& head) {
  return head.startsWith("8BPS") && be16(head, 24) == 2 && be16(head, 22) == 8;
}

Outcome<QImage> decodeIndexedPsd(const QByteArray& data) {
  if (!isIndexedPsd(data)) return Failure::of(err::NotAnImage);
  const qint64 height = be32(data, 14);
  const qint64 width = be32(data, 18);
  const int channels = be16(data, 12);
  if (!withinPixelLimit(width, height) || channels < 1) return Failure::of(err::NotAnImage);
  qsizetype at = 26;
  const qint64 mapLength = be32(data, at);
  if (mapLength < 3 || at + 4 + mapLength > data.size()) return Failure::of(err::NotAnImage);
  QList<QRgb> table;
  // The table is stored by component, not by colour: with 48 bytes there are 16 colours, and
  // colour 3 takes its red from byte 3, green from 19 and blue from 35.
  const qint64 colours = qMin<qint64>(256, mapLength / 3);
  for (qint64 i = 0; i < colours; ++i)
    table << qRgb(quint8(data[at + 4 + i]), quint8(data[at + 4 + colours + i]), quint8(data[at + 4 + 2 * colours + i]));
  at += 4 + mapLength;
  for (int section = 0; section < 2; ++section) {  // image resources, layers
    const qint64 length = be32(data, at);
    at += 4 + length;
    // Checked after each section, so a false length cannot carry the offset past the data into the
    // next step.
    if (at > data.size()) return Failure::of(err::NotAnImage);
  }
  const int compression = be16(data, at);
  at += 2;
  QImage image(int(width), int(height), QImage::Format_Indexed8);
  if (image.isNull()) return Failure::of(err::NotAnImage);
  image.setColorTable(table);
  if (compression == 0) {
    if (at + width * height > data.size()) return Failure::of(err::NotAnImage);
    // Copied row by row because QImage pads its scan lines to 4 bytes while the file's rows are
    // not padded.
    for (int y = 0; y < height; ++y)
      std::memcpy(image.scanLine(y), data.constData() + at + qsizetype(y) * width, size_t(width));
  } else if (compression == 1) {
    // The lengths cover every channel at 2 bytes a row: 100 rows in 2 channels skip 400 bytes.
    at += 2 * height * channels;  // row lengths: the rows themselves say where they end
    QByteArray row;
    for (int y = 0; y < height; ++y) {
      if (!unpackBits(data, at, width, row)) return Failure::of(err::NotAnImage);
      std::memcpy(image.scanLine(y), row.constData(), size_t(width));
    }
  } else {
    return Failure::of(err::NoCodec);
  }
  for (int y = 0; y < height; ++y) {  // indexes beyond the table show its first colour
    // With 16 colours, index 15 is kept and 16 becomes 0.
    uchar* line = image.scanLine(y);
    for (int x = 0; x < width; ++x)
      if (line[x] >= table.size()) line[x] = 0;
  }
  return image;
}

}  // namespace gw::imaging
