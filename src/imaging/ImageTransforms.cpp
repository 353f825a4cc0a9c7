/*
 * Resamples, rotates and changes the depth of images, each function returning a result and leaving
 * its argument untouched. Resampling and rotation work on 32-bit pixels, with alpha only if the
 * input has it, and hand back the input itself when there is nothing to do or the result would
 * break the pixel limit. Only the depth conversion reports failures.
 */
#include "imaging/ImageTransforms.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

#include "imaging/ColourReduction.h"
#include "imaging/ImagingLimits.h"

namespace gw::imaging {

// 0xFF8000 gives red 0, green 128, blue 255. The top byte is ignored and the result is opaque.
QRgb rgbOfColorValue(quint32 value) {
  return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QImage resampled(const QImage& image, int width, int height) {
  if (image.isNull() || !withinPixelLimit(width, height)) return image;
  if (image.width() == width && image.height() == height) return image;
  const QImage source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage rotated(const QImage& image, int hundredthsOfDegree, quint32 fillColor) {
  if (image.isNull()) return image;
  int turn = hundredthsOfDegree % 36000;
  // The remainder keeps the sign of the angle: -9000 becomes 27000, the same turn clockwise.
  if (turn < 0) turn += 36000;
  if (turn == 0) return image;
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const QImage source = image.convertToFormat(format);
  if (turn % 9000 == 0) return source.transformed(QTransform().rotate(turn / 100));

  const double degrees = turn / 100.0;
  const double radians = degrees * M_PI / 180.0;
  const double c = std::abs(std::cos(radians));
  const double s = std::abs(std::sin(radians));
  // The bounding box of the turned picture, without rounding noise.
  const int width = int(std::ceil(source.width() * c + source.height() * s - 1e-6));
  // A 100 x 50 picture at 45 degrees needs 106.07 pixels each way, so 107. Without the small
  // subtraction, floating-point noise just above a whole number would add an empty row or column.
  const int height = int(std::ceil(source.width() * s + source.height() * c - 1e-6));
  if (!withinPixelLimit(width, height)) return image;

  QImage canvas(width, height, format);
  // The fill is opaque, and it also shows through transparent pixels of the picture, which is
  // blended over it.
  canvas.fill(rgbOfColorValue(fillColor));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Moving the origin to the canvas centre before rotating, then drawing from minus half the
  // source size, makes the picture turn about its own centre.
  painter.translate(width / 2.0, height / 2.0);
  painter.rotate(degrees);  // y grows downwards: positive angles turn clockwise
  painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
  painter.end();
  return canvas;
}

Outcome<QImage> convertedToDepth(const QImage& image, int bits) {
  switch (bits) {
    case 1:
    case 4:
    case 8: return toPaletteImage(image, bits);
    // The 16-bit and 24-bit formats have no alpha channel, so transparency is flattened first.
    case 16: return flattenedOnWhite(image).convertToFormat(QImage::Format_RGB555);
    case 24: return flattenedOnWhite(image).convertToFormat(QImage::Format_RGB888);
    case 32: return toArgb(image);
    default: return Failure::of(err::InvalidPropertyValue);
  }
}

}  // namespace gw::imaging
