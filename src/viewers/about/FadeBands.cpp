/*
 * Stacks the bands from the top down, each starting where the one before it ends.
 */
#include "viewers/about/FadeBands.h"

namespace gw {

std::vector<FadeBand> fadeBands(int innerWidth, int innerHeight) {
  const int band = innerHeight / kFadeBands;
  std::vector<FadeBand> bands;
  bands.reserve(kFadeBands + 1);
  int top = 0;
  // An inner height of 630 gives 10 here; the other 62 blue bands are 11 tall, so black starts at
  // 692.
  int height = band;
  int blue = 255;
  for (int i = 0; i < kFadeBands; ++i) {
    bands.push_back({QRect(0, top, innerWidth, height), QColor(0, 0, blue)});
    top += height;
    height = band + 1;
    blue -= 4;
  }
  bands.push_back({QRect(0, top, innerWidth, band + 1 + kFadeBands), QColor(Qt::black)});
  return bands;
}

}  // namespace gw
