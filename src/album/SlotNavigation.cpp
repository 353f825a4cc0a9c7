/*
 * Turns a slot number into a column and row of the open book, moves one step there and turns the
 * result back into a slot.
 */
#include "album/SlotNavigation.h"

#include <algorithm>

#include "album/PageState.h"

namespace gw {

namespace {

constexpr int kColumnsPerPage = 5;
constexpr int kRows = kSlotsPerPage / kColumnsPerPage;

// Column 0 to 9 across both pages, row 0 to 5.
int bookColumnOf(int slot) { return (slot / kSlotsPerPage) * kColumnsPerPage + slot % kColumnsPerPage; }
int rowOf(int slot) { return (slot % kSlotsPerPage) / kColumnsPerPage; }
// Undoes the two functions above: slot 37 is column 7, row 1, and 30 + 5 + 2 gives 37 again.
int slotAt(int bookColumn, int row) {
  return (bookColumn / kColumnsPerPage) * kSlotsPerPage + row * kColumnsPerPage + bookColumn % kColumnsPerPage;
}

SlotMove within(int slot, int shownCount) { return {SlotMove::Turn::None, slot < shownCount ? slot : -1}; }

}  // namespace

SlotMove slotMoveFor(int selected, SlotStep step, int shownCount, bool canTurnBack, bool canTurnForward) {
  if (shownCount <= 0) return {};
  // A selection outside the shown slots counts as none.
  if (selected < 0 || selected >= shownCount) return {SlotMove::Turn::None, 0};
  const int column = bookColumnOf(selected);
  const int row = rowOf(selected);
  const int lastColumn = 2 * kColumnsPerPage - 1;
  switch (step) {
    case SlotStep::Left:
      if (column > 0) return within(slotAt(column - 1, row), shownCount);
      // Left from slot 10 gives slot 44 on the earlier pair. shownCount describes the present
      // pair, so the target is not checked against it; shownSlotNear can fit it after the turn.
      return canTurnBack ? SlotMove{SlotMove::Turn::Back, slotAt(lastColumn, row)} : SlotMove{};
    case SlotStep::Right:
      if (column < lastColumn) return within(slotAt(column + 1, row), shownCount);
      return canTurnForward ? SlotMove{SlotMove::Turn::Forward, slotAt(0, row)} : SlotMove{};
    case SlotStep::Up: return row > 0 ? within(slotAt(column, row - 1), shownCount) : SlotMove{};
    case SlotStep::Down: return row < kRows - 1 ? within(slotAt(column, row + 1), shownCount) : SlotMove{};
  }
  return {};
}

// Slot 44 wanted with 15 shown gives 14.
int shownSlotNear(int wanted, int shownCount) { return shownCount <= 0 ? -1 : std::clamp(wanted, 0, shownCount - 1); }

}  // namespace gw
