/*
 * Maps a colour to what a display of a given depth can show, by a linear search of a palette built
 * once on first use.
 */
#include "editor/NearestColor.h"

#include <limits>

namespace gw::editor {

const std::array<QRgb, 256>& fixedPalette256() {
  static const std::array<QRgb, 256> palette = [] {
    std::array<QRgb, 256> colors{};
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) colors[n++] = qRgb(51 * r, 51 * g, 51 * b);
    // Greys between the cube's own, evenly spread.
    for (int i = 0; n < 256; ++i) {
      // The cube fills 216 entries, leaving 40: i = 0 gives 6, i = 1 gives 12 and i = 39 gives
      // 255.
      const int level = 6 + i * 249 / 39;
      colors[n++] = qRgb(level, level, level);
    }
    return colors;
  }();
  return palette;
}

QRgb nearestDisplayColor(QRgb wanted, int screenDepth) {
  if (screenDepth <= 0 || screenDepth > 8) return wanted | 0xFF000000;
  QRgb best = 0xFF000000;
  int bestDistance = std::numeric_limits<int>::max();
  for (const QRgb candidate : fixedPalette256()) {
    const int dr = qRed(candidate) - qRed(wanted);
    const int dg = qGreen(candidate) - qGreen(wanted);
    const int db = qBlue(candidate) - qBlue(wanted);
    const int distance = dr * dr + dg * dg + db * db;
    // On a tie the earlier entry wins. For (10, 10, 10), grey 12 at distance 12 beats grey 6 at
    // 48.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace gw::editor
