#pragma once
// Adobe Photoshop files with one uncompressed image and no layers: bitmap
// mode (1 bit, set bits black), indexed colour (8 bits, a 256-entry
// table) or RGB (24 bits). Written here because Magick++ writes indexed
// files whose colour table its own reader refuses.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

Outcome<QByteArray> encodePsd(const QImage& image, int bits);

}  // namespace gw::imaging
