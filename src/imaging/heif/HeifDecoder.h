#pragma once
// HEIF stills (HEIC with HEVC, and any other coding libheif has a decoder
// for; AVIF goes to AvifDecoder.h) through libheif: the primary
// picture with its transformations, its alpha kept, 10- and 12-bit samples
// widened to 16 bits (Format_RGBA64, Format_Grayscale16) rather than cut to
// eight, grey pictures decoded and counted as grey. Damaged or truncated
// files are refused (20009), never shown half decoded.

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

// Size and bits per pixel as stored (grey: the luma bits, colour: three
// times them, plus the alpha bits), from the file's boxes only.
Outcome<HeaderFacts> heifHeader(const QByteArray& data);
Outcome<QImage> decodeHeif(const QByteArray& data);

}  // namespace gw::imaging
