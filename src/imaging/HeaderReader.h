#pragma once
// Width, height and bits per pixel as stored, read from the header of the
// formats whose header says so plainly; the other formats ask their decoder
// (Qt's reader or a Magick++ ping), which also reads headers only.

#include <QIODevice>
#include <optional>

#include "imaging/ImageKind.h"

namespace gw::imaging {

struct HeaderFacts {
  qint64 width = 0;
  qint64 height = 0;
  int bitsPerPixel = 0;  // 0 when the header does not tell
};

// Reads from the device's start; the device is left at an unspecified position.
std::optional<HeaderFacts> readStoredHeader(ImageKind kind, QIODevice& device);

// Bits per pixel for a palette of that many colours (1, 4 or 8).
int bitsForColourCount(qint64 colours);

}  // namespace gw::imaging
