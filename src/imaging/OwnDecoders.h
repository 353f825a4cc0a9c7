#pragma once
// The readers written here (MacPaint, Microsoft Paint, GEM Image, PCX and
// its multi-page form, SGI, the preview of EPS files) and those of the
// libraries used directly (libheif, Qt SVG).

#include <QIODevice>
#include <QImage>
#include <QSize>

#include "imaging/HeaderReader.h"
#include "imaging/ImageKind.h"
#include "platform/Failure.h"

namespace gw::imaging {

Outcome<HeaderFacts> probeWithOwnDecoder(ImageKind kind, QIODevice& device);
// renderSize: the box a scalable picture is rendered into (empty: its own
// size); pictures of pixels are decoded at their own size.
Outcome<QImage> decodeWithOwnDecoder(ImageKind kind, QIODevice& device, QSize renderSize = {});

}  // namespace gw::imaging
