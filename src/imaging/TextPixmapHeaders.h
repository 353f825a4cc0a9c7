#pragma once
// The headers of the X Window pictures written as C source: XPM (its
// values line "width height colours characters") and XBM (its
// "#define name_width" and "_height" lines). An XPM of at most 256
// colours counts as palette (1, 4 or 8 bits), beyond that as 24 bits; an
// XBM is 1 bit.

#include <QIODevice>
#include <optional>

#include "imaging/HeaderReader.h"

namespace gw::imaging {

std::optional<HeaderFacts> xpmHeader(QIODevice& device);
std::optional<HeaderFacts> xbmHeader(QIODevice& device);

}  // namespace gw::imaging
