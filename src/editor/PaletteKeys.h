#pragma once
// The palette from the keyboard: the box the arrow keys move to (the boxes
// lie in 3 columns of 16, as on screen; a step past an edge stays put), and
// the point of a box a key stands for when it picks it as a click would.

#include <QPointF>

namespace gw::editor {

enum class PaletteStep { Left, Right, Up, Down };

int paletteBoxAfter(int box, PaletteStep step);
// The centre of the box, in palette pixels.
QPointF paletteBoxCentre(int box);

}  // namespace gw::editor
