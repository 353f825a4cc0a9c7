#pragma once
// The readers written here: MacPaint, Microsoft Paint, GEM Image, PCX and
// the preview of EPS files.

#include <QIODevice>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "imaging/ImageKind.h"
#include "platform/Failure.h"

namespace gw::imaging {

Outcome<HeaderFacts> probeWithOwnDecoder(ImageKind kind, QIODevice& device);
Outcome<QImage> decodeWithOwnDecoder(ImageKind kind, QIODevice& device);

}  // namespace gw::imaging
