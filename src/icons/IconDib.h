#pragma once
// Decoding one icon image as it is stored in icon files and in icon
// resources: a DIB (information header, colour table, XOR rows, AND rows)
// or a PNG stream. Shared by the icon file reader and the program reader.

#include "icons/resources/ByteReader.h"
#include "icons/IconFile.h"

namespace gw {

// The largest width or height the decoders accept; icons are at most 256,
// and this keeps a hostile header from asking for a huge image.
inline constexpr int kMaxIconSide = 1024;

// Size and depth of an image without decoding its pixels; width 0 when the
// bytes are neither a DIB nor a PNG this reader takes.
IconEntryInfo peekIconImage(const ByteReader& image);

// Decodes an image at its own size; 321 when malformed.
Outcome<IconImage> decodeIconImage(const ByteReader& image);

// Scales an icon image to 32 x 32 (nearest neighbour for whole-number
// enlargements, smooth otherwise), keeping mask and colour consistent.
IconImage scaledTo32(const IconImage& icon);

// A Format_Mono 32 x 32 (or w x h) mask, every pixel opaque.
QImage opaqueMask(int width, int height);

}  // namespace gw
