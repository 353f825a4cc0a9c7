/*
 * Builds the colour and mask planes of a 32 x 32 icon from an icon file's images or a plain
 * picture, edits them pixel by pixel and turns them into output. Both importers start from the
 * blank icon and overwrite just the pixels they find, so whatever the source doesn't cover stays
 * transparent. Painting may leave any colour in the mask; composing and drawing sort that into
 * white and not white.
 */
#include "editor/IconPlanes.h"

#include "editor/ColorValue.h"
#include "icons/IconFile.h"

namespace gw::editor {

namespace {

QImage filledPlane(QRgb color) {
  QImage plane(kIconSide, kIconSide, QImage::Format_RGB32);
  plane.fill(color);
  return plane;
}

}  // namespace

IconPlanes IconPlanes::blank() { return {filledPlane(kBlack), filledPlane(kWhite)}; }

IconPlanes IconPlanes::fromIcon(const IconImage& icon) {
  IconPlanes planes = blank();
  if (icon.color.isNull()) return planes;
  // Images with alpha (32-bit entries) are drawn by their alpha: a fully
  // transparent pixel is transparent whatever the mask says, and none of
  // their pixels is meant to invert what lies under the icon.
  const bool alpha = icon.color.hasAlphaChannel();
  const QImage color = icon.color.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QImage mask = icon.mask.isNull() ? QImage() : icon.mask.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < kIconSide && y < color.height(); ++y) {
    for (int x = 0; x < kIconSide && x < color.width(); ++x) {
      // A pixel the mask doesn't cover, or an icon without a mask, counts as opaque.
      const bool transparent =
          !mask.isNull() && x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
      if (alpha && (transparent || qAlpha(color.pixel(x, y)) == 0)) continue;  // stays transparent
      // Without alpha, a white-mask pixel keeps its colour here, so an inverting pixel survives
      // the import.
      planes.color.setPixel(x, y, color.pixel(x, y) | 0xFF000000);
      planes.mask.setPixel(x, y, transparent ? kWhite : kBlack);
    }
  }
  return planes;
}

IconPlanes IconPlanes::fromPicture(const QImage& picture) {
  IconPlanes planes = blank();
  if (picture.isNull()) return planes;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      if (x >= argb.width() || y >= argb.height()) continue;
      const QRgb pixel = argb.pixel(x, y);
      // Alpha 1 to 255 all end up opaque: the planes can't hold partial transparency.
      if (qAlpha(pixel) == 0) continue;  // stays transparent
      planes.color.setPixel(x, y, pixel | 0xFF000000);
      planes.mask.setPixel(x, y, kBlack);
    }
  }
  return planes;
}

void IconPlanes::paint(int x, int y, QRgb colorPen, QRgb maskPen) {
  if (!inside(x, y)) return;
  color.setPixel(x, y, colorPen | 0xFF000000);
  mask.setPixel(x, y, maskPen | 0xFF000000);
}

IconPlanes IconPlanes::composed() const {
  // Starting from an all-black mask makes every pixel opaque unless its mask is exactly white, so
  // a grey 0x808080 becomes black.
  IconPlanes result{color.convertToFormat(QImage::Format_RGB32).copy(0, 0, kIconSide, kIconSide), filledPlane(kBlack)};
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x)
      if (x < mask.width() && y < mask.height() && maskIsWhite(x, y)) result.mask.setPixel(x, y, kWhite);
  return result;
}

// Reads both planes without a bounds check, so each must cover 32 x 32. White on a white
// background with a white mask comes out black, while black there leaves the background as it is.
QImage IconPlanes::drawnOn(QRgb background) const {
  QImage shown(kIconSide, kIconSide, QImage::Format_RGB32);
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x)
      shown.setPixel(x, y, maskIsWhite(x, y) ? xorColors(background, color.pixel(x, y)) : color.pixel(x, y));
  return shown;
}

}  // namespace gw::editor
