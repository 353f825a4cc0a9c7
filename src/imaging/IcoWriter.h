#pragma once
// A Windows icon file with one image of 1, 4, 8, 16, 24 or 32 bits: the
// bitmap rows of our bitmap writer, then the transparency mask (pixels
// with less than half alpha are transparent).

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodeIco(const QImage& image, int bits);

// The AND mask rows of an icon image, bottom row first, each padded to 32
// bits: a bit set where the pixel has less than half alpha.
QByteArray iconMaskRows(const QImage& image);

}  // namespace gw::imaging
