#pragma once
// Decoding and encoding through Magick++, always in memory and always with
// a coder we name from the allow-list: file names never reach Magick++, so
// neither a prefix ("msl:"), an "@file", a frame suffix nor the contents
// can choose another coder. A coder not on the allow-list fails with 20016.
// Magick++ itself is loaded on the first call (see MagickBackend.h).

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "imaging/MagickBackend.h"
#include "platform/Failure.h"

namespace gw::imaging {

// Whether Magick++ is usable and the coder on the allow-list.
bool magickCanUse(const char* coder);

Outcome<HeaderFacts> pingWithMagick(const QByteArray& data, const char* coder);
// The first frame, refused before decoding beyond the pixel limit.
Outcome<QImage> decodeWithMagick(const QByteArray& data, const char* coder);

// Encodes the image with the coder, prepared as how says.
Outcome<QByteArray> encodeWithMagick(const QImage& image, const char* coder, const MagickEncoding& how = {});

}  // namespace gw::imaging
