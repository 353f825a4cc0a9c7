/*
 * Estimates memory from the picture's dimensions alone, so an oversized picture can be refused
 * before any pixels are allocated. Callers take a cost from one of the two estimates and pass it
 * to the budget check.
 */
#include "imaging/WorkBudget.h"

#include "imaging/FormatCodes.h"
#include "imaging/MemoryBudget.h"

#include <climits>

namespace gw::imaging {

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

bool writesThroughMagick(int formatCode, int bits) {
  // PNG takes this path at every depth except 24 bits; the other two formats take it at any depth.
  return (formatCode == format::Png && bits != 24) || formatCode == format::Cals || formatCode == format::Gif;
}

// Saturates instead of overflowing for absurd sizes.
qint64 perPixel(qint64 width, qint64 height, qint64 bytesPerPixel) {
  if (width <= 0 || height <= 0) return 0;
  const qint64 pixels = width > LLONG_MAX / height ? LLONG_MAX : width * height;
  return pixels > LLONG_MAX / (bytesPerPixel + 1) ? LLONG_MAX / 2 : pixels * bytesPerPixel;
}

}  // namespace

qint64 decodeCost(qint64 width, qint64 height, bool throughMagick) {
  return perPixel(width, height, throughMagick ? 4 + 8 : 4);
}

qint64 writeCost(qint64 width, qint64 height, int formatCode, int bits) {
  const qint64 copy = perPixel(width, height, 4);
  // Computed in bits, then divided by 8; depths below 8 count as 8. A 100 by 100 picture at 24
  // bits gives 30,000 bytes.
  const qint64 encoded = perPixel(width, height, qMax(bits, 8)) / 8;
  const qint64 magick = writesThroughMagick(formatCode, bits) ? perPixel(width, height, 4 + 8) : 0;
  return copy + encoded + magick;
}

Status withinMemoryBudget(qint64 bytes) {
  if (bytes <= kMemoryBudgetBytes) return success();
  // The need is rounded up to whole megabytes: 1,048,577 bytes read as 2 MB.
  return Failure::of(err::OutOfMemory,
                     QStringLiteral("The picture needs about %1 MB of memory, more than the %2 MB one file may take.")
                         .arg((bytes + kMegabyte - 1) / kMegabyte)
                         .arg(kMemoryBudgetBytes / kMegabyte));
}

}  // namespace gw::imaging
