#pragma once
// Sun raster files, standard (uncompressed) type, rows padded to 16 bits:
// 1 bit (set bits black, no map), 8 bits with an RGB colour map, 24 bits
// (BGR), 32 bits (alpha, BGR). The format has no 4- or 16-bit layout that
// readers know: 4 bits is written as an 8-bit raster with the 16-colour
// map, 16 bits as a 24-bit raster of 5-5-5 colours.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeSunRaster(const QImage& image, int bits);

}  // namespace gw::imaging
