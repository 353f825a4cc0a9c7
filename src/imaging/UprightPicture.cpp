/*
 * Finds the orientation a file asks for and applies it to its decoded pixels or to its size alone.
 * One clockwise quarter turn serves all four orientations that exchange the sides, and a mirroring
 * finishes three of them.
 */
#include "imaging/UprightPicture.h"

#include <QFile>
#include <QTransform>

#include "imaging/DeviceBytes.h"

namespace gw::imaging {

ExifOrientation orientationOfDevice(QIODevice& device) { return exifOrientationOf(byteSourceOf(device)); }

ExifOrientation orientationOfFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives the same answer as one without a tag.
  if (!file.open(QIODevice::ReadOnly)) return ExifOrientation::Upright;
  return orientationOfDevice(file);
}

QImage uprightPicture(const QImage& stored, ExifOrientation orientation) {
  if (orientation == ExifOrientation::Upright || stored.isNull()) return stored;
  // Qt turns by quarters exactly, in the picture's own format (palettes and
  // 1-bit pictures included).
  const QImage clockwise = exchangesSides(orientation) ? stored.transformed(QTransform().rotate(90)) : QImage();
  switch (orientation) {
    case ExifOrientation::Mirrored: return stored.mirrored(true, false);
    case ExifOrientation::UpsideDown: return stored.mirrored(true, true);
    case ExifOrientation::Flipped: return stored.mirrored(false, true);
    // In a picture h high, the turn moves stored pixel (x, y) to (h-1-y, x); reversing the columns
    // then puts it at (y, x).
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
