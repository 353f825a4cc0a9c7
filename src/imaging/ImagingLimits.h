#pragma once
// Bounds on decoding: no image larger than kMaxPixels is ever allocated, by
// Qt image I/O (its allocation limit) or by Magick++ (its resource limits).
// initialiseLimits sets Qt's; Magick++'s are set, with its coder policy,
// when it is first needed (see MagickBackend.h), and checked to be at most
// the intended ones (a system policy may only tighten them).

#include <QtGlobal>

#include "imaging/MemoryBudget.h"
#include "platform/contained/ReadingLimits.h"
#include "platform/Failure.h"

namespace gw::imaging {

// The largest image that may be decoded, in pixels (width x height): one
// that fills the memory budget at four bytes a pixel.
inline constexpr qint64 kMaxPixels = kMemoryBudgetBytes / 4;
// Qt's allocation limit in megabytes: kMaxPixels at four bytes a pixel.
inline constexpr int kQtAllocationLimitMB = int(kMaxPixels * 4 / (1024 * 1024)) + 1;
// The largest file handed to Magick++ in memory.
inline constexpr qint64 kMaxMagickFileBytes = kMemoryBudgetBytes;

// Magick++ resource limits: its pixel cache in memory within the budget,
// and on disk (where it goes beyond that) no more than four times it.
struct MagickLimits {
  quint64 memoryBytes = quint64(kMemoryBudgetBytes);
  quint64 mapBytes = quint64(kMemoryBudgetBytes) * 2;
  quint64 diskBytes = quint64(kMemoryBudgetBytes) * 4;
  quint64 areaPixels = quint64(kMaxPixels);
  quint64 width = 100000;
  quint64 height = 100000;
  quint64 listLength = 64;
  quint64 timeSeconds = kMagickTimeLimitSeconds;
  // Magick++ works on the calling thread only: its worker threads would each
  // reserve address space a decoding helper's limit counts.
  quint64 threads = 1;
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

// Whether a decoded picture of width x height at that many bytes a pixel
// (8 for 16-bit channels) fits the memory budget: a run-length file of a
// few kilobytes may claim the whole pixel limit.
constexpr bool fitsMemoryBudget(qint64 width, qint64 height, int bytesPerPixel) {
  return withinPixelLimit(width, height) && width * height * bytesPerPixel <= kMemoryBudgetBytes;
}

}  // namespace gw::imaging
