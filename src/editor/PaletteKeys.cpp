/*
 * Converts between a box number, which counts down each column in turn, and its column and row, to
 * move by one step or find a centre.
 */
#include "editor/PaletteKeys.h"

#include <algorithm>

#include "editor/BrushPalette.h"

namespace gw::editor {

int paletteBoxAfter(int box, PaletteStep step) {
  int column = box / kPaletteRows;
  int row = box % kPaletteRows;
  switch (step) {
    case PaletteStep::Left: column = std::max(column - 1, 0); break;
    case PaletteStep::Right: column = std::min(column + 1, kPaletteColumns - 1); break;
    case PaletteStep::Up: row = std::max(row - 1, 0); break;
    case PaletteStep::Down: row = std::min(row + 1, kPaletteRows - 1); break;
  }
  // From box 20 (column 1, row 4) Right gives 36; Down from 15 stays at 15 instead of entering the
  // next column.
  return column * kPaletteRows + row;
}

QPointF paletteBoxCentre(int box) {
  return QPointF(kBoxPixels * (box / kPaletteRows) + kBoxPixels / 2,
                 kBoxPixels * (box % kPaletteRows) + kBoxPixels / 2);
}

}  // namespace gw::editor
