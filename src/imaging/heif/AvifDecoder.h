#pragma once
// AVIF stills through libavif (dav1d, colour conversion by libyuv): about
// twice as fast as libheif's own conversion on a 12-megapixel photo. The
// primary picture with its rotation and mirroring, alpha kept, 10- and
// 12-bit samples converted to 16 bits (Format_RGBA64, Format_Grayscale16),
// grey (4:0:0) pictures decoded and counted as grey. Damaged or truncated
// files are refused (20009).

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

// Size and bits per pixel as stored (grey: the sample bits, colour: three
// times them, plus the alpha bits), from the file's boxes only.
Outcome<HeaderFacts> avifHeader(const QByteArray& data);
Outcome<QImage> decodeAvif(const QByteArray& data);

}  // namespace gw::imaging
