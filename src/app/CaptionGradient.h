#pragma once
// The arithmetic of the gradient title bar: 128 vertical strips from the
// caption colour at the left fading towards black at the right. Each strip
// overlaps the next by two pixels so the bar shows no gaps.
//
// Header-only, like CaptionBar.h: the editor, viewer, scanner and preview
// windows live in libraries below this one and include it directly.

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
inline QColor captionStripColor(const QColor& caption, int strip) {
  const double factor = double(kCaptionStrips - strip) / kCaptionStrips;
  return QColor(roundHalfEven(caption.red() * factor), roundHalfEven(caption.green() * factor),
                roundHalfEven(caption.blue() * factor));
}

// The 128 strips of a gradient starting at x0, width pixels wide, from top
// to bottom (bottom exclusive).
inline std::vector<CaptionStrip> captionStrips(const QColor& caption, int x0, int width, int top, int bottom) {
  std::vector<CaptionStrip> strips;
  strips.reserve(kCaptionStrips);
  const double step = double(width) / kCaptionStrips;
  for (int i = 0; i < kCaptionStrips; ++i) {
    const int left = roundHalfEven(x0 + i * step);
    const int right = roundHalfEven(x0 + (i + 1) * step + 2);
    strips.push_back({QRect(left, top, right - left, bottom - top), captionStripColor(caption, i)});
  }
  return strips;
}

}  // namespace gw
