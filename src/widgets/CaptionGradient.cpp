/*
 * Cuts the bar into strips and gives each its share of the caption colour; the last still has
 * 1/128 before rounding.
 */
#include "widgets/CaptionGradient.h"

namespace gw {

QColor captionStripColor(const QColor& caption, int strip) {
  const double factor = double(kCaptionStrips - strip) / kCaptionStrips;
  return QColor(roundHalfEven(caption.red() * factor), roundHalfEven(caption.green() * factor),
                roundHalfEven(caption.blue() * factor));
}

std::vector<CaptionStrip> captionStrips(const QColor& caption, int x0, int width, int top, int bottom) {
  std::vector<CaptionStrip> strips;
  strips.reserve(kCaptionStrips);
  const double step = double(width) / kCaptionStrips;
  for (int i = 0; i < kCaptionStrips; ++i) {
    // Both edges are rounded from exact positions, so rounding errors do not add up: with x0 0 and
    // width 200, strip 1 runs from 2 up to 5.
    const int left = roundHalfEven(x0 + i * step);
    const int right = roundHalfEven(x0 + (i + 1) * step + 2);
    strips.push_back({QRect(left, top, right - left, bottom - top), captionStripColor(caption, i)});
  }
  return strips;
}

}  // namespace gw
