#pragma once
// WebP files through libwebp: lossless (every pixel exact, also the colour
// of clear pixels) or lossy at the program's quality factor (2 best to 255
// smallest, as for JPEG). 24 bits lays transparency on white; 32 bits keeps
// the alpha channel.

#include <QByteArray>
#include <QImage>

#include "platform/Failure.h"

namespace gw::imaging {

enum class WebpCompression { Lossless, Lossy };

Outcome<QByteArray> encodeWebp(const QImage& image, int bits, WebpCompression compression, int quality);

}  // namespace gw::imaging
