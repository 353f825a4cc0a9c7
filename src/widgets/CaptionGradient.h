#pragma once
// The arithmetic of the gradient title bar: 128 vertical strips from the
// caption colour at the left fading towards black at the right. Each strip
// overlaps the next by two pixels so the bar shows no gaps.

#include <QColor>
#include <QRect>
#include <cmath>
#include <vector>

namespace gw {

inline constexpr int kCaptionStrips = 128;

struct CaptionStrip {
  QRect area;
  QColor color;
};

// Nearest integer, halves to the even neighbour (the platform's rounding).
inline int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The colour of strip i (0 to 127): each component times (128 - i) / 128.
QColor captionStripColor(const QColor& caption, int strip);

// The 128 strips of a gradient starting at x0, width pixels wide, from top
// to bottom (bottom exclusive).
std::vector<CaptionStrip> captionStrips(const QColor& caption, int x0, int width, int top, int bottom);

}  // namespace gw
