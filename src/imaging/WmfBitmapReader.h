#pragma once
// The bitmap inside a Windows metafile that holds one (StretchDIB,
// DIBStretchBlt, DIBBitBlt or SetDIBitsToDevice records), decoded as a
// bitmap file. Metafiles of drawing records go to Magick++'s WMF coder,
// which under our coder policy cannot draw embedded bitmaps itself.

#include <QByteArray>
#include <QImage>
#include <optional>

#include "platform/Failure.h"

namespace gw::imaging {

// The device-independent bitmap of the first bitmap record, if any.
std::optional<QByteArray> bitmapOfMetafile(const QByteArray& data);
Outcome<QImage> decodeMetafile(const QByteArray& data);

}  // namespace gw::imaging
