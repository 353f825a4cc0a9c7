#pragma once
// Windows and OS/2 bitmap files of our own layout: 14-byte file header,
// information header (40 bytes for Windows, the 12-byte core header for
// OS/2), the full colour table (2, 16 or 256 entries at 1, 4 and 8 bits),
// then the rows bottom-up, uncompressed, each padded to 4 bytes. The icon
// writer copies these bytes, so the layout never varies.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

// bits: 1, 4, 8, 16 (5-5-5), 24 or 32 (BGRA).
Outcome<QByteArray> encodeWindowsBitmap(const QImage& image, int bits);
// bits: 1, 4, 8 or 24.
Outcome<QByteArray> encodeOs2Bitmap(const QImage& image, int bits);

}  // namespace gw::imaging
