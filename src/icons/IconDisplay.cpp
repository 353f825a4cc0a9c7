// The icon composed for display: with alpha, or drawn on a background.

#include "icons/IconFile.h"

namespace gw {

namespace {

// Compares the colour-table index, not a colour, so callers first check that the mask is
// Format_Mono and as large as the colour image.
bool transparentBit(const QImage& mask, int x, int y) { return mask.pixelIndex(x, y) == 1; }

}  // namespace

QImage iconToArgb(const IconImage& icon) {
  if (icon.isNull()) return {};
  if (icon.color.hasAlphaChannel()) return icon.color.convertToFormat(QImage::Format_ARGB32);
  const int w = icon.color.width(), h = icon.color.height();
  QImage out(w, h, QImage::Format_ARGB32);
  // A mask of another size or format is ignored, which leaves every pixel opaque.
  const bool hasMask = icon.mask.size() == icon.color.size() && icon.mask.format() == QImage::Format_Mono;
  for (int y = 0; y < h; ++y) {
    // Reading the row as QRgb relies on colour having 32 bits per pixel, as IconImage promises.
    const QRgb* in = reinterpret_cast<const QRgb*>(icon.color.constScanLine(y));
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb c = in[x] | 0xff000000u;
      const bool transparent = hasMask && transparentBit(icon.mask, x, y);
      // Mask white over black is a clear pixel; over another colour it
      // inverts what lies below, which shows as that colour over black.
      row[x] = (transparent && (c & 0xffffffu) == 0) ? 0u : c;
    }
  }
  return out;
}

QImage drawIconOn(const IconImage& icon, const QColor& background) {
  if (icon.isNull()) return {};
  const int w = icon.color.width(), h = icon.color.height();
  QImage out(w, h, QImage::Format_RGB32);
  const QRgb b = background.rgb() & 0xffffffu;
  const bool hasMask = icon.mask.size() == icon.color.size() && icon.mask.format() == QImage::Format_Mono;
  const bool alpha = icon.color.hasAlphaChannel();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = icon.color.pixel(x, y);
      QRgb shown;
      if (alpha) {
        const int a = qAlpha(c);
        // Adding 127 rounds the division to the nearest value: top 3 over 0 at alpha 128 gives
        // (384 + 127) / 255 = 2, where plain division would give 1.
        auto mix = [a](int top, int under) { return (top * a + under * (255 - a) + 127) / 255; };
        shown = qRgb(mix(qRed(c), qRed(b)), mix(qGreen(c), qGreen(b)), mix(qBlue(c), qBlue(b)));
      } else if (hasMask && transparentBit(icon.mask, x, y)) {
        // A black colour leaves the background as it is and white inverts it: 0x0000ff XOR
        // 0xffffff shows 0xffff00. The top byte was cleared in both operands, so it is set again
        // here.
        shown = 0xff000000u | (b ^ (c & 0xffffffu));
      } else {
        shown = c | 0xff000000u;
      }
      out.setPixel(x, y, shown);
    }
  }
  return out;
}

}  // namespace gw
