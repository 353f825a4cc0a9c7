#pragma once
// GEM bit images (.img), one plane: a header of big-endian words (version,
// header length, planes, pattern length, pixel size in microns, line width,
// line count), then rows coded as solid runs, pattern runs, bit strings and
// vertical repeats; set bits are black.

#include <QByteArray>
#include <QImage>

#include "imaging/HeaderReader.h"
#include "platform/Failure.h"

namespace gw::imaging {

std::optional<HeaderFacts> gemImageHeader(const QByteArray& data);
Outcome<QImage> decodeGemImage(const QByteArray& data);
Outcome<QByteArray> encodeGemImage(const QImage& image);

}  // namespace gw::imaging
