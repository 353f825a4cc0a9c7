#pragma once
// Bounds on decoding: no image larger than kMaxPixels is ever allocated, by
// Qt image I/O (its allocation limit) or by Magick++ (its resource limits).
// initialiseLimits sets Qt's; Magick++'s are set, with its coder policy,
// when it is first needed (see MagickBackend.h), and checked to be at most
// the intended ones (a system policy may only tighten them).

#include <QtGlobal>

#include "platform/Failure.h"

namespace gw::imaging {

// The largest image that may be decoded, in pixels (width x height).
inline constexpr qint64 kMaxPixels = 256LL * 1000 * 1000;
// Qt's allocation limit in megabytes: kMaxPixels at four bytes a pixel.
inline constexpr int kQtAllocationLimitMB = int(kMaxPixels * 4 / (1024 * 1024)) + 1;
// The largest file handed to Magick++ in memory.
inline constexpr qint64 kMaxMagickFileBytes = 1024LL * 1024 * 1024;

// Magick++ resource limits.
struct MagickLimits {
  quint64 memoryBytes = 2048ULL * 1024 * 1024;
  quint64 mapBytes = 4096ULL * 1024 * 1024;
  quint64 diskBytes = 4096ULL * 1024 * 1024;
  quint64 areaPixels = quint64(kMaxPixels);
  quint64 width = 100000;
  quint64 height = 100000;
  quint64 listLength = 64;
  quint64 timeSeconds = 120;
};
inline constexpr MagickLimits kMagickLimits{};

// Sets Qt's allocation limit (once; later calls return the first result).
Status initialiseLimits();

// True when Magick++ is loaded and runs under the intended limits and coder
// policy; the first call loads it. When it is not, Magick++ is not used at
// all and Qt image I/O still works.
bool magickUsable();

// Whether width x height may be decoded.
constexpr bool withinPixelLimit(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

}  // namespace gw::imaging
