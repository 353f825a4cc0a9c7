/*
 * Decodes SGI pictures, whose channels are stored as separate planes with the bottom row first.
 * layoutOf turns the header into an SgiLayout that the other functions rely on. For each row,
 * decodeSgi fills one buffer per channel through runLengthRow or plainRow, then putPixel joins the
 * samples into a pixel of the format chosen by formatOf. Samples of 16 bits keep their full depth.
 */
#include "imaging/SgiDecoder.h"

#include <array>
#include <optional>
#include <vector>

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

constexpr qsizetype kHeaderBytes = 512;

// As returned by layoutOf, bytesPerChannel is 1 or 2 and channels is 1 to 4; the code below does
// not test them again.
struct SgiLayout {
  bool runLength = false;
  int bytesPerChannel = 1;
  qint64 width = 0;
  qint64 height = 0;
  int channels = 1;
};

std::optional<SgiLayout> layoutOf(const QByteArray& h) {
  if (h.size() < kHeaderBytes || be16(h, 0) != 474) return std::nullopt;
  SgiLayout layout;
  layout.runLength = quint8(h[2]) == 1;
  layout.bytesPerChannel = quint8(h[3]);
  // The dimension decides which size fields count: 1 is a single row, 2 a single channel, and only
  // 3 reads the channel count. A file of dimension 2 is grey whatever its channel field says.
  const int dimension = be16(h, 4);
  layout.width = be16(h, 6);
  layout.height = dimension >= 2 ? be16(h, 8) : 1;
  layout.channels = dimension >= 3 ? be16(h, 10) : 1;
  if (quint8(h[2]) > 1 || (layout.bytesPerChannel != 1 && layout.bytesPerChannel != 2) || dimension < 1 ||
      dimension > 3 || layout.channels < 1 || layout.channels > 4 || be32(h, 104) != 0)  // colour maps: obsolete
    return std::nullopt;
  return layout;
}

// One channel row of samples (16-bit as stored, 8-bit widened to 16).
using Row = std::vector<quint16>;

quint16 sampleAt(const QByteArray& data, qsizetype at, int bytes) {
  return bytes == 2 ? be16(data, at) : quint16(byteAt(data, at));
}

// Decodes the run-length row at offset; false when it runs past the data
// or its row, or ends short.
bool runLengthRow(const QByteArray& data, qint64 offset, const SgiLayout& layout, Row& row) {
  const int bytes = layout.bytesPerChannel;
  qint64 at = offset;
  std::size_t filled = 0;
  while (true) {
    // The offset comes from the file, so it may point anywhere; one below 512 would read the
    // header as pixels.
    if (at < kHeaderBytes || at + bytes > data.size()) return false;
    const quint16 code = sampleAt(data, at, bytes);
    at += bytes;
    // The low 7 bits are a count and bit 0x80 tells the kind: 0x83 copies the next three samples,
    // 0x05 repeats the next one five times. In 16-bit files the code itself takes two bytes.
    const std::size_t count = code & 0x7F;
    // A zero count ends the row, which is valid only if the row is full by then.
    if (count == 0) return filled == row.size();
    // Tested before anything is written, so neither kind of run can overflow the row.
    if (filled + count > row.size()) return false;
    if (code & 0x80) {
      if (at + qint64(count) * bytes > data.size()) return false;
      for (std::size_t i = 0; i < count; ++i, at += bytes) row[filled++] = sampleAt(data, at, bytes);
    } else {
      if (at + bytes > data.size()) return false;
      const quint16 value = sampleAt(data, at, bytes);
      at += bytes;
      for (std::size_t i = 0; i < count; ++i) row[filled++] = value;
    }
  }
}

bool plainRow(const QByteArray& data, qint64 offset, const SgiLayout& layout, Row& row) {
  // One check of the whole row covers all the reads in the loop.
  if (offset + qint64(row.size()) * layout.bytesPerChannel > data.size()) return false;
  for (std::size_t x = 0; x < row.size(); ++x)
    row[x] = sampleAt(data, offset + qint64(x) * layout.bytesPerChannel, layout.bytesPerChannel);
  return true;
}

// Grey with alpha has no QImage format of its own, so two channels widen to a colour format.
QImage::Format formatOf(const SgiLayout& layout) {
  if (layout.bytesPerChannel == 2) return layout.channels == 1 ? QImage::Format_Grayscale16 : QImage::Format_RGBA64;
  if (layout.channels == 1) return QImage::Format_Grayscale8;
  return layout.channels == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32;
}

void putPixel(QImage& image, const SgiLayout& layout, int x, int y, const std::array<quint16, 4>& s) {
  const int c = layout.channels;
  const quint16 grey = s[0];
  // With one or two channels the grey value stands in for green and blue as well.
  const quint16 red = s[0], green = c >= 3 ? s[1] : grey, blue = c >= 3 ? s[2] : grey;
  // Alpha is the second of two channels or the fourth of four; otherwise it is opaque at the depth
  // of the samples.
  const quint16 alpha = c == 2 ? s[1] : c == 4 ? s[3] : (layout.bytesPerChannel == 2 ? 0xFFFF : 0xFF);
  // These casts write raw memory, so the branches must match formatOf exactly.
  if (layout.bytesPerChannel == 2) {
    if (c == 1)
      reinterpret_cast<quint16*>(image.scanLine(y))[x] = grey;
    else
      reinterpret_cast<QRgba64*>(image.scanLine(y))[x] = QRgba64::fromRgba64(red, green, blue, alpha);
  } else if (c == 1) {
    image.scanLine(y)[x] = uchar(grey);
  } else {
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(red, green, blue, alpha);
  }
}

}  // namespace

Outcome<HeaderFacts> sgiHeader(const QByteArray& head) {
  const std::optional<SgiLayout> layout = layoutOf(head);
  if (!layout) return Failure::of(err::NotAnImage);
  // Three channels of 2 bytes give 3 * 8 * 2 = 48 bits.
  return HeaderFacts{layout->width, layout->height, layout->channels * 8 * layout->bytesPerChannel};
}

Outcome<QImage> decodeSgi(const QByteArray& data) {
  const std::optional<SgiLayout> layout = layoutOf(data);
  // RGBA64 takes 8 bytes a pixel. For the grey formats both figures are more than is needed, which
  // only makes the check stricter.
  const int bytesPerPixel = layout && layout->bytesPerChannel == 2 ? 8 : 4;
  if (!layout || !fitsMemoryBudget(layout->width, layout->height, bytesPerPixel)) return Failure::of(err::NotAnImage);
  // Each channel row has a 4-byte start and a 4-byte length: 100 rows in 3 channels make 300
  // entries and 2400 bytes of tables. Only the starts are used.
  const qint64 rows = layout->height * layout->channels;
  // The run-length tables: where each channel row starts (then lengths).
  if (layout->runLength && data.size() < kHeaderBytes + rows * 8) return Failure::of(err::NotAnImage);
  QImage image(int(layout->width), int(layout->height), formatOf(*layout));
  if (image.isNull()) return Failure::of(err::OutOfMemory);
  std::vector<Row> channelRows(std::size_t(layout->channels), Row(std::size_t(layout->width)));
  const qint64 planeBytes = layout->width * layout->height * layout->bytesPerChannel;
  for (qint64 y = 0; y < layout->height; ++y) {
    for (int z = 0; z < layout->channels; ++z) {
      Row& row = channelRows[std::size_t(z)];
      // The table runs plane by plane: at height 100, row 5 of channel 2 is entry 205, read at 512
      // + 820 = 1332.
      const qint64 index = y + z * layout->height;
      const bool read =
          layout->runLength
              ? runLengthRow(data, be32(data, kHeaderBytes + index * 4), *layout, row)
              : plainRow(data, kHeaderBytes + z * planeBytes + y * layout->width * layout->bytesPerChannel, *layout,
                         row);
      if (!read) return Failure::of(err::NotAnImage);
    }
    const int line = int(layout->height - 1 - y);  // stored from the bottom
    for (qint64 x = 0; x < layout->width; ++x) {
      std::array<quint16, 4> samples{};
      for (int z = 0; z < layout->channels; ++z) samples[std::size_t(z)] = channelRows[std::size_t(z)][std::size_t(x)];
      putPixel(image, *layout, int(x), line, samples);
    }
  }
  return image;
}

}  // namespace gw::imaging
