// The palette's keyboard box: arrows move it as the boxes lie on screen.

#include <gtest/gtest.h>

#include "editor/BrushPalette.h"
#include "editor/PaletteKeys.h"

namespace gw::editor {
namespace {

// Boxes are numbered down the columns, sixteen to a column, so Right adds 16 (18 to 34) and Down
// adds 1. Boxes 15 and 31 are the feet of their columns: Down stays there instead of running on to
// the top of the next column.
TEST(PaletteKeys, ArrowsMoveOverTheColumnsAndRowsAndStopAtTheEdges) {
  const struct {
    int box;
    PaletteStep step;
    int after;
  } cases[] = {
      {0, PaletteStep::Down, 1},   {15, PaletteStep::Down, 15},  {0, PaletteStep::Up, 0},
      {0, PaletteStep::Right, 16}, {18, PaletteStep::Right, 34}, {47, PaletteStep::Right, 47},
      {34, PaletteStep::Left, 18}, {5, PaletteStep::Left, 5},    {33, PaletteStep::Up, 32},
      {31, PaletteStep::Down, 31},
  };
  for (const auto& c : cases) EXPECT_EQ(paletteBoxAfter(c.box, c.step), c.after) << c.box << " " << int(c.step);
}

TEST(PaletteKeys, EveryBoxCentreFallsInItsOwnBox) {
  // The round trip ties the two functions together: a change to the layout in one of them alone
  // makes a box answer with another number.
  for (int box = 0; box < kPaletteBoxes; ++box) {
    const QPointF centre = paletteBoxCentre(box);
    EXPECT_EQ(BrushPalette::boxAt(centre.x(), centre.y()), box);
  }
}

}  // namespace
}  // namespace gw::editor
