// Which slot an arrow key selects, and when it turns the pages.

#include <gtest/gtest.h>

#include "album/SlotNavigation.h"

namespace gw {
namespace {

using Turn = SlotMove::Turn;

// Checks the arithmetic that takes an arrow key to a slot. The cases fix the layout at two pages
// of 30 slots, five to a row, so up and down are steps of 5 and a crossing between the pages keeps
// the row: right from 9 gives 35. slotMoveFor names the target slot and, at an outer edge with
// pages beyond it, a turn; shownSlotNear then fits that slot to what the new pages show.
TEST(SlotNavigation, ArrowsMoveOverBothPagesAndTurnAtTheOuterEdges) {
  const struct {
    const char* name;
    int selected;
    SlotStep step;
    // Slots count from 0, so with 32 shown the last is 31 and a step right from it finds nothing.
    int shown;
    bool back, forward;
    Turn turn;
    // After a turn this counts on the new pages; -1 means that there is no slot to select.
    int slot;
  } cases[] = {
      {"nothing selected: the first slot", -1, SlotStep::Down, 60, false, true, Turn::None, 0},
      {"selection not shown: the first slot", 12, SlotStep::Left, 5, false, true, Turn::None, 0},
      {"nothing shown: nothing", -1, SlotStep::Right, 0, false, true, Turn::None, -1},
      {"right within the left page", 0, SlotStep::Right, 60, false, true, Turn::None, 1},
      {"right from the left page to the right one", 4, SlotStep::Right, 60, false, true, Turn::None, 30},
      {"right on the second row crosses too", 9, SlotStep::Right, 60, false, true, Turn::None, 35},
      {"left from the right page to the left one", 35, SlotStep::Left, 60, false, true, Turn::None, 9},
      {"down a row", 2, SlotStep::Down, 60, false, true, Turn::None, 7},
      {"up a row on the right page", 37, SlotStep::Up, 60, false, true, Turn::None, 32},
      {"up from the top row: nothing", 32, SlotStep::Up, 60, false, true, Turn::None, -1},
      {"down from the bottom row: nothing", 27, SlotStep::Down, 60, true, true, Turn::None, -1},
      {"down from the left page's bottom stays on it", 29, SlotStep::Down, 60, true, true, Turn::None, -1},
      {"right onto a slot not shown: nothing", 31, SlotStep::Right, 32, false, true, Turn::None, -1},
      {"down onto a slot not shown: nothing", 3, SlotStep::Down, 6, false, false, Turn::None, -1},
      {"right edge turns forward, same row", 39, SlotStep::Right, 60, false, true, Turn::Forward, 5},
      {"right edge, last row", 59, SlotStep::Right, 60, false, true, Turn::Forward, 25},
      {"right edge without a next page: nothing", 39, SlotStep::Right, 60, false, false, Turn::None, -1},
      {"left edge turns back, same row", 10, SlotStep::Left, 60, true, false, Turn::Back, 44},
      {"left edge of the first pages: nothing", 10, SlotStep::Left, 60, false, true, Turn::None, -1},
  };
  for (const auto& c : cases) {
    const SlotMove move = slotMoveFor(c.selected, c.step, c.shown, c.back, c.forward);
    EXPECT_EQ(move.turn, c.turn) << c.name;
    EXPECT_EQ(move.slot, c.slot) << c.name;
  }
}

// The wanted slot may lie past the last entry of the new pages, so it is lowered to the last one
// shown: 44 with 40 shown gives 39.
TEST(SlotNavigation, AfterATurnTheSlotIsOneThatIsShown) {
  EXPECT_EQ(shownSlotNear(25, 60), 25);
  EXPECT_EQ(shownSlotNear(25, 1), 0);  // 61 entries: the second pages show one
  EXPECT_EQ(shownSlotNear(44, 40), 39);
  EXPECT_EQ(shownSlotNear(5, 0), -1);
}

}  // namespace
}  // namespace gw
