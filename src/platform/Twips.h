#pragma once
// Window positions and sizes are stored in twips: 15 twips to the pixel.

#include <QtGlobal>
#include <cmath>

namespace gw {

inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel, halves to even; kept well inside the int range so a
// damaged stored value cannot overflow window geometry.
inline int twipsToPixels(qint64 twips) {
  constexpr double limit = 1 << 24;
  return int(qBound(-limit, std::nearbyint(double(twips) / kTwipsPerPixel), limit));
}
inline qint64 pixelsToTwips(int pixels) { return qint64(pixels) * kTwipsPerPixel; }

}  // namespace gw
