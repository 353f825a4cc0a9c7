#pragma once
// The album's selection from the keyboard: the slot an arrow key selects,
// and when it turns the pages at the book's outer edge. The two pages lie
// side by side, so the slots form six rows of ten columns: the left page's
// five columns, then the right page's.

namespace gw {

enum class SlotStep { Left, Right, Up, Down };

struct SlotMove {
  enum class Turn { None, Back, Forward };
  Turn turn = Turn::None;
  // The slot to select (after the turn, where a turn comes first); -1 when
  // the key does nothing.
  int slot = -1;
};

// selected: the slot selected on this page pair, -1 for none; shownCount:
// slots 0 to shownCount - 1 are shown (a fill shows them in order). Without
// a selection any arrow selects slot 0. Left from the left page's first
// column turns back to the right page's last column of the same row, right
// from the right page's last column turns forward to the left page's first;
// up and down stay within the page. A step onto a slot not shown does nothing.
SlotMove slotMoveFor(int selected, SlotStep step, int shownCount, bool canTurnBack, bool canTurnForward);

// The slot wanted after a turn, or the last one shown when the new page
// pair holds fewer; -1 when it shows none.
int shownSlotNear(int wanted, int shownCount);

}  // namespace gw
