#pragma once
// Macintosh PICT version 2 files holding one bitmap: indexed pixel maps of
// 1, 4 or 8 bits with their colour table (PackBitsRect), or 24-bit colour
// as a direct pixel map of 32-bit pixels with the three components packed
// row by row (DirectBitsRect).

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodePict(const QImage& image, int bits);

}  // namespace gw::imaging
