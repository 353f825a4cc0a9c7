#pragma once
// Some decoders hand back a picture from a cut-off file (the missing part
// grey). A file whose end marker is missing counts as not decodable.

#include <QIODevice>

#include "imaging/ImageKind.h"

namespace gw::imaging {

bool looksComplete(ImageKind kind, QIODevice& device);

}  // namespace gw::imaging
