#pragma once
// Truevision TGA, uncompressed, rows bottom-up, with the TGA 2.0 footer:
// 8 bits colour-mapped (256 entries of 24 bits), 16 bits (5-5-5 with one
// alpha bit), 24 bits, 32 bits with eight alpha bits.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeTga(const QImage& image, int bits);

}  // namespace gw::imaging
