/*
 * Keeps the paging numbers while the owner does the loading: a turn sets the page pair and empties
 * the slot count, and entryLoaded then advances both counters.
 */
#include "album/PageState.h"

#include <algorithm>

namespace gw {

// The next entry and the recorded starts stay as they were; beginFirstPages resets those.
void PageState::ResetAlbums() {
  filledCount_ = 0;
  noPrevious_ = true;
  noNext_ = false;
  leftPage_ = 1;
}

void PageState::beginFirstPages() {
  leftPage_ = 1;
  noPrevious_ = true;
  filledCount_ = 0;
  nextEntry_ = 0;
  pageStarts_.assign(1, 0);
}

void PageState::turnBack() {
  leftPage_ = std::max(1, leftPage_ - 2);
  const qint64 start = pageStart(leftPage_);
  nextEntry_ = start < 0 ? 0 : start;
  if (leftPage_ == 1) noPrevious_ = true;
  noNext_ = false;
  filledCount_ = 0;
}

void PageState::turnForward() {
  leftPage_ += 2;
  noPrevious_ = false;
  // Left page 3 gives row 1, left page 5 row 2.
  const size_t row = size_t(leftPage_ - 1) / 2;
  if (pageStarts_.size() <= row) pageStarts_.resize(row + 1, 0);
  pageStarts_[row] = nextEntry_;
  filledCount_ = 0;
}

qint64 PageState::pageStart(int leftPage) const {
  if (leftPage < 1 || leftPage % 2 == 0) return -1;
  const size_t row = size_t(leftPage - 1) / 2;
  return row < pageStarts_.size() ? pageStarts_[row] : -1;
}

}  // namespace gw
