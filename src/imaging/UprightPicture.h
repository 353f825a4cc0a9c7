#pragma once
// Turning a decoded picture upright as its file's orientation tag asks.

#include <QIODevice>
#include <QImage>
#include <QSize>

#include "imaging/headers/ExifOrientation.h"

namespace gw::imaging {

// The orientation the file on the device asks for; the device's position is
// left unspecified.
ExifOrientation orientationOfDevice(QIODevice& device);
ExifOrientation orientationOfFile(const QString& path);

// The picture as it is shown: mirrored, flipped, turned or exchanged across
// a diagonal, pixel for pixel.
QImage uprightPicture(const QImage& stored, ExifOrientation orientation);

// The size of the upright picture of that stored size.
QSize uprightSize(QSize stored, ExifOrientation orientation);

}  // namespace gw::imaging
