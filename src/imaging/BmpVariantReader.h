#pragma once
// The Windows and OS/2 bitmap variants that Qt's reader and Magick++ 6 get
// wrong, read here: OS/2 1.x bitmaps whose palette is shorter than the bit
// depth allows (Qt refuses them or takes pixels for colours), 8-bit
// run-length bitmaps whose runs pass the end of a row (clipped to the row;
// Qt carries a run past the last row into the first, Magick++ carries runs
// into the next row) and 16-bit bitmaps (each channel widened by repeating
// its high bits, where Qt shifts them up and leaves the low bits empty).
// Other bitmaps go to Qt.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// From the file's first 70 bytes.
bool isBmpVariantReadHere(const QByteArray& head);
Outcome<QImage> decodeBmpVariant(const QByteArray& data);

// A channel value of that many bits (1 to 16) widened to 8 bits by
// repeating its high bits: 5-bit 31 becomes 255, 5-bit 4 becomes 33.
int widenedChannel(quint32 value, int bits);

}  // namespace gw::imaging
