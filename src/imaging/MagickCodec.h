#pragma once
// Decoding and encoding through Magick++, always in memory and always with
// a coder we name from the allow-list: file names never reach Magick++, so
// neither a prefix ("msl:"), an "@file", a frame suffix nor the contents
// can choose another coder. A coder not on the allow-list fails with 20016.

#include <QByteArray>
#include <QImage>
#include <functional>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace Magick {
class Image;
}

namespace gw::imaging {

// Whether Magick++ is usable and the coder on the allow-list.
bool magickCanUse(const char* coder);

Outcome<HeaderFacts> pingWithMagick(const QByteArray& data, const char* coder);
// The first frame, refused before decoding beyond the pixel limit.
Outcome<QImage> decodeWithMagick(const QByteArray& data, const char* coder);

// Encodes the image with the coder; prepare sets the coder's options (depth,
// compression, ...) on the Magick image before it is written.
Outcome<QByteArray> encodeWithMagick(const QImage& image, const char* coder,
                                     const std::function<void(Magick::Image&)>& prepare = {});

}  // namespace gw::imaging
