#pragma once
// The orientation a picture asks to be shown in, read from its EXIF data:
// the APP1 "Exif" segment of a JPEG file, the eXIf chunk of a PNG file, the
// EXIF chunk of a WebP file and the Orientation tag of a TIFF file's first
// directory. Plain C++ without Qt, so that a header reader without Qt can
// ask it too; every read is bounded and any input is safe.

#include <cstddef>
#include <cstdint>

#include "imaging/headers/TiffDirectory.h"

namespace gw::imaging {

// The eight EXIF orientations: how the stored rows must be turned to show
// the picture upright.
enum class ExifOrientation : std::uint8_t {
  Upright = 1,
  Mirrored = 2,             // columns reversed
  UpsideDown = 3,           // turned 180 degrees
  Flipped = 4,              // rows reversed
  Transposed = 5,           // rows and columns exchanged
  TurnedClockwise = 6,      // shown turned 90 degrees clockwise
  Transversed = 7,          // exchanged across the other diagonal
  TurnedAnticlockwise = 8,  // shown turned 90 degrees anticlockwise
};

// Upright when the data says nothing, says it in a form not understood or
// names no valid orientation.
ExifOrientation exifOrientationOf(const ByteSource& source);
ExifOrientation exifOrientationOf(const std::uint8_t* data, std::size_t size);

// True when the upright picture's width is the stored height (5 to 8).
constexpr bool exchangesSides(ExifOrientation orientation) { return std::uint8_t(orientation) >= 5; }

}  // namespace gw::imaging
