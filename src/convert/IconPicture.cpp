/*
 * Works out the size a picture takes in the square icon, paints it on an opaque canvas and picks
 * the canvas depth.
 */
#include "convert/IconPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace gw {

namespace {

int proportional(int numerator, int denominator) {
  // Computed in double, so the product cannot overflow an int. The lower bound of 1 keeps a very
  // thin source, such as 1 x 1000, from rounding to nothing.
  const double exact = static_cast<double>(kIconSide) * numerator / denominator;
  return std::clamp(static_cast<int>(std::nearbyint(exact)), 1, kIconSide);
}

}  // namespace

QSize iconPictureSize(QSize source, bool preserveAspectRatio) {
  if (!preserveAspectRatio || source.width() <= 0 || source.height() <= 0) return {kIconSide, kIconSide};
  const int w = source.width();
  const int h = source.height();
  if (h >= w) return {proportional(w, h), kIconSide};
  return {kIconSide, proportional(h, w)};
}

QImage onIconCanvas(const QImage& picture, const QColor& background) {
  QImage canvas(kIconSide, kIconSide, QImage::Format_RGB32);
  canvas.fill(background);
  QPainter painter(&canvas);
  // Drawn at the top left, so a smaller picture leaves background to its right or below it.
  painter.drawImage(0, 0, picture);
  painter.end();
  return canvas;
}

int iconCanvasDepth(int displayDepth) {
  // Zero or less counts as 24. Other depths go up to the next step, 15 to 16, and anything above
  // 16, such as 32, gives 24.
  if (displayDepth <= 0) return 24;
  if (displayDepth <= 4) return 4;
  if (displayDepth <= 8) return 8;
  if (displayDepth <= 16) return 16;
  return 24;
}

}  // namespace gw
