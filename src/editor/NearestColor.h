#pragma once
// The colour a display can show nearest to a wanted one: the colour itself
// on a display of more than 8 bits per pixel (or one whose depth is not
// known), the nearest entry of a fixed 256-colour palette on a display of
// 8 bits or fewer.

#include <QRgb>
#include <array>

namespace gw::editor {

// The fixed palette: the 6 x 6 x 6 colour cube and 40 greys.
const std::array<QRgb, 256>& fixedPalette256();

QRgb nearestDisplayColor(QRgb wanted, int screenDepth);

}  // namespace gw::editor
