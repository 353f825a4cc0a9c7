/*
 * Decodes a PCX file into an indexed picture or, with three or four 8-bit planes, a direct-colour
 * one. The header is checked first, then the palette is taken from the header or the end of the
 * file. Each scan line is expanded with all its planes into one buffer, from which the pixels are
 * put together.
 */
#include "imaging/PcxDecoder.h"

#include "imaging/ByteOrder.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

namespace {

constexpr int kHeaderBytes = 128;

QList<QRgb> headerPalette(const QByteArray& data, int colours) {
  QList<QRgb> palette;
  bool allBlack = true;
  // The header has room for 16 colours. The caller has made sure that all 128 header bytes are
  // there.
  for (int i = 0; i < colours && i < 16; ++i) {
    const int at = 16 + 3 * i;
    palette << qRgb(quint8(data[at]), quint8(data[at + 1]), quint8(data[at + 2]));
    allBlack = allBlack && (palette.last() & 0xFFFFFF) == 0;
  }
  // Monochrome files often leave the palette empty: black and white then.
  if (colours == 2 && allBlack) palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  return palette;
}

}  // namespace

Outcome<QImage> decodePcx(const QByteArray& data) {
  if (data.size() < kHeaderBytes || quint8(data[0]) != 0x0A) return Failure::of(err::NotAnImage);
  const int bits = quint8(data[3]);
  const int planes = quint8(data[65]);
  // The corners are inclusive, so 0 to 639 is 640 pixels wide. Signed 64-bit arithmetic turns
  // reversed corners into zero or less instead of a huge size.
  const qint64 width = qint64(le16(data, 8)) - le16(data, 4) + 1;
  const qint64 height = qint64(le16(data, 10)) - le16(data, 6) + 1;
  const qsizetype lineBytes = le16(data, 66);
  const bool packed = quint8(data[2]) == 1;
  // A file without planes holds no pixels, however large its header says
  // the picture is.
  if (!withinPixelLimit(width, height) || lineBytes * 8 < width * bits || planes == 0)
    return Failure::of(err::NotAnImage);
  // Bits times planes gives an index of at most 4 bits, or of 8 bits with a single plane, so it
  // fits an Indexed8 pixel.
  const bool paletted = (bits == 1 && planes <= 4) || (bits == 2 && planes == 1) || (bits == 8 && planes == 1);
  const bool direct = bits == 8 && (planes == 3 || planes == 4);
  if (!paletted && !direct) return Failure::of(err::NoCodec);

  QList<QRgb> palette;
  if (bits == 8 && planes == 1) {
    // The 256-colour palette is found from the end of the file: a marker byte and 3 * 256 colour
    // bytes make 769.
    const qsizetype at = data.size() - 769;
    if (at < kHeaderBytes || quint8(data[at]) != 0x0C) return Failure::of(err::NotAnImage);
    for (int i = 0; i < 256; ++i)
      palette << qRgb(quint8(data[at + 1 + 3 * i]), quint8(data[at + 2 + 3 * i]), quint8(data[at + 3 + 3 * i]));
  } else if (paletted) {
    palette = headerPalette(data, 1 << (bits * planes));
  }

  QImage image(int(width), int(height),
               paletted      ? QImage::Format_Indexed8
               : planes == 4 ? QImage::Format_ARGB32
                             : QImage::Format_RGB32);
  if (image.isNull()) return Failure::of(err::NotAnImage);
  if (paletted) image.setColorTable(palette);

  qsizetype at = kHeaderBytes;
  const qsizetype scanBytes = lineBytes * planes;
  QByteArray scan;
  for (int y = 0; y < height; ++y) {
    scan.clear();
    // The planes of a line are read as one stretch, so a run may cross from one plane into the
    // next.
    while (scan.size() < scanBytes) {
      if (at >= data.size()) return Failure::of(err::NotAnImage);
      const quint8 byte = quint8(data[at++]);
      if (packed && byte >= 0xC0) {
        if (at >= data.size()) return Failure::of(err::NotAnImage);
        // The low six bits are the count. A run that would pass the end of the line is cut there,
        // and a count of 0 adds nothing but still uses up its value byte.
        scan.append(qMin<qsizetype>(byte & 0x3F, scanBytes - scan.size()), data[at++]);
      } else {
        scan.append(char(byte));
      }
    }
    if (paletted) {
      uchar* out = image.scanLine(y);
      for (int x = 0; x < width; ++x) {
        int index = 0;
        for (int plane = 0; plane < planes; ++plane) {
          // Each plane supplies some bits of the index, plane 0 the lowest. With one-bit planes,
          // pixel 10 is in byte 1 of each plane at shift 8 - 1 - 2 = 5. The earlier check of
          // lineBytes against the width keeps this inside the plane.
          const quint8 byte = quint8(scan[plane * lineBytes + (qsizetype(x) * bits) / 8]);
          const int shift = 8 - bits - (x * bits) % 8;
          index |= ((byte >> shift) & ((1 << bits) - 1)) << (plane * bits);
        }
        out[x] = uchar(qMin(index, int(palette.size()) - 1));
      }
    } else {
      QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x)
        out[x] = qRgba(quint8(scan[x]), quint8(scan[lineBytes + x]), quint8(scan[2 * lineBytes + x]),
                       planes == 4 ? quint8(scan[3 * lineBytes + x]) : 255);
    }
  }
  return image;
}

}  // namespace gw::imaging
