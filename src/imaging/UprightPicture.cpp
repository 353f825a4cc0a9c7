#include "imaging/UprightPicture.h"

#include <QFile>
#include <QTransform>

#include "imaging/DeviceBytes.h"

namespace gw::imaging {

ExifOrientation orientationOfDevice(QIODevice& device) { return exifOrientationOf(byteSourceOf(device)); }

ExifOrientation orientationOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ExifOrientation::Upright;
  return orientationOfDevice(file);
}

QImage uprightPicture(const QImage& stored, ExifOrientation orientation) {
  if (orientation == ExifOrientation::Upright || stored.isNull()) return stored;
  // Turns of a quarter are exact for 8 bits and more; fewer bits per pixel
  // are widened to a palette of 8 bits first, their colours unchanged.
  const QImage picture =
      exchangesSides(orientation) && stored.depth() < 8 ? stored.convertToFormat(QImage::Format_Indexed8) : stored;
  const QImage clockwise = exchangesSides(orientation) ? picture.transformed(QTransform().rotate(90)) : QImage();
  switch (orientation) {
    case ExifOrientation::Mirrored: return picture.mirrored(true, false);
    case ExifOrientation::UpsideDown: return picture.mirrored(true, true);
    case ExifOrientation::Flipped: return picture.mirrored(false, true);
    case ExifOrientation::Transposed: return clockwise.mirrored(true, false);
    case ExifOrientation::TurnedClockwise: return clockwise;
    case ExifOrientation::Transversed: return clockwise.mirrored(false, true);
    case ExifOrientation::TurnedAnticlockwise: return clockwise.mirrored(true, true);
    case ExifOrientation::Upright: break;
  }
  return stored;
}

QSize uprightSize(QSize stored, ExifOrientation orientation) {
  return exchangesSides(orientation) ? stored.transposed() : stored;
}

}  // namespace gw::imaging
