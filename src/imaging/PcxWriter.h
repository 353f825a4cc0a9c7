#pragma once
// ZSoft PCX version 5, run-length coded: 1 bit (one plane, black and
// white), 4 bits (four one-bit planes, the 16-colour palette in the
// header), 8 bits (one plane and the 256-colour palette at the end) and
// 24 bits (three eight-bit planes).

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodePcx(const QImage& image, int bits);

}  // namespace gw::imaging
