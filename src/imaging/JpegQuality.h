#pragma once
// The program's quality factor, 2 (best) to 255 (smallest file), onto the
// JPEG quality scale, 100 (best) to 1: linear, so 2 gives 100, 20 (the
// dialog's default) 93, 128 51 and 255 gives 1. A factor left at 0 takes
// the default 20; others outside 2..255 are held to that range.

#include <QtGlobal>
#include <cmath>

namespace gw::imaging {

inline constexpr int kDefaultQualityFactor = 20;

constexpr int jpegQualityOfFactor(int factor) {
  if (factor == 0) factor = kDefaultQualityFactor;
  const int held = factor < 2 ? 2 : factor > 255 ? 255 : factor;
  // 100 - (held - 2) * 99 / 253, rounded to the nearest whole number.
  return 100 - ((held - 2) * 99 * 2 + 253) / (253 * 2);
}

static_assert(jpegQualityOfFactor(2) == 100);
static_assert(jpegQualityOfFactor(255) == 1);
static_assert(jpegQualityOfFactor(20) == 93);

}  // namespace gw::imaging
