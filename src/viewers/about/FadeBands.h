#pragma once
// The about box's background: 63 horizontal bands of blue from 255 down
// to 7 in steps of 4, then a black band. The first band is
// height / 63 pixels tall and every later one a pixel taller, so the
// gradient runs past the window's bottom edge before its last bands.

#include <QColor>
#include <QRect>
#include <vector>

namespace gw {

struct FadeBand {
  QRect area;
  QColor color;
};

inline constexpr int kFadeBands = 63;

std::vector<FadeBand> fadeBands(int innerWidth, int innerHeight);

}  // namespace gw
