#pragma once
// MacPaint pictures: a 576 x 720 one-bit page after a 512-byte header,
// each row of 72 bytes PackBits-compressed; set bits are black. Files
// may start with a 128-byte MacBinary header.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

inline constexpr int kMacPaintWidth = 576;
inline constexpr int kMacPaintHeight = 720;

Outcome<QImage> decodeMacPaint(const QByteArray& data);
// The picture on a white page, at its top-left corner (cut at the page's edges).
Outcome<QByteArray> encodeMacPaint(const QImage& image);

}  // namespace gw::imaging
