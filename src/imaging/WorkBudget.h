#pragma once
// What decoding or writing a picture costs in memory, estimated from its
// size before any of the work starts, and the check against the memory
// budget: over it, the work is refused with a clear message instead of
// taking seconds and gigabytes.

#include <QtGlobal>

#include "platform/Failure.h"

namespace gw::imaging {

// The decoded picture at four bytes a pixel, plus Magick++'s pixel cache
// (eight bytes a pixel at 16 bits a sample) when Magick++ decodes it.
qint64 decodeCost(qint64 width, qint64 height, bool throughMagick);

// A write of a picture already in memory: its copy at the target depth
// (four bytes a pixel at most), the encoded file (uncompressed, at the
// target's bits per pixel) and, for the writers through Magick++, their
// input rows and pixel cache.
qint64 writeCost(qint64 width, qint64 height, int formatCode, int bits);

// Success when the bytes fit the budget; otherwise the failure that says
// how much the work would need.
Status withinMemoryBudget(qint64 bytes);

}  // namespace gw::imaging
