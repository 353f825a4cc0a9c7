/*
 * Converts between a picture and the one-bit MacPaint page, whose size is fixed, so both
 * directions run over all 720 rows whatever the input.
 */
#include "imaging/MacPaintCodec.h"

#include "imaging/ColourReduction.h"
#include "imaging/PackBits.h"

namespace gw::imaging {

namespace {
constexpr int kRowBytes = kMacPaintWidth / 8;
constexpr int kHeaderBytes = 512;

QImage monoPage() {
  QImage page(kMacPaintWidth, kMacPaintHeight, QImage::Format_Mono);
  // With index 1 as black, unpacked rows can be copied into the page without inverting them.
  page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // set bits black
  page.fill(0);
  return page;
}
}  // namespace

Outcome<QImage> decodeMacPaint(const QByteArray& data) {
  qsizetype at = kHeaderBytes;
  // Here the file type stands at byte 65 of a MacBinary header; when it is found, the rows start
  // at 640 instead of 512.
  if (data.size() > 128 + 65 + 4 && data.mid(65, 4) == "PNTG") at += 128;
  if (data.size() < at) return Failure::of(err::NotAnImage);
  QImage page = monoPage();
  QByteArray row;
  for (int y = 0; y < kMacPaintHeight; ++y) {
    // at moves on past each packed row, and one row that cannot be unpacked fails the whole
    // picture.
    if (!unpackBits(data, at, kRowBytes, row)) return Failure::of(err::NotAnImage);
    std::memcpy(page.scanLine(y), row.constData(), kRowBytes);
  }
  return page;
}

Outcome<QByteArray> encodeMacPaint(const QImage& image) {
  if (image.isNull()) return Failure::of(err::InvalidPicture);
  const QImage pixels = toPaletteImage(image, 1);  // index 0 black, 1 white
  QByteArray out(kHeaderBytes, '\0');              // version 0: no patterns
  const int width = qMin(pixels.width(), kMacPaintWidth);
  const int height = qMin(pixels.height(), kMacPaintHeight);
  for (int y = 0; y < kMacPaintHeight; ++y) {
    // A row starts all white, so anything beyond the picture stays white. A black pixel at x = 10
    // sets 0x20 in byte 1, the leftmost pixel being the high bit.
    QByteArray row(kRowBytes, '\0');
    if (y < height)
      for (int x = 0; x < width; ++x)
        if (paletteIndex(pixels, x, y) == 0) row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
    out.append(packBits(row));
  }
  return out;
}

}  // namespace gw::imaging
