#pragma once
// The paging arithmetic of the two-page album: which page pair is shown,
// where each page pair reached so far starts, which entry loads next, how
// many slots are filled, and whether the pages may turn.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace gw {

inline constexpr int kSlotsPerPage = 30;
inline constexpr int kSlotCount = 60;

class PageState {
 public:
  // Back to pages "1" and "2"; turning back is refused, forward allowed.
  void ResetAlbums();
  // The start of a fill of the first page pair from entry 0: pages "1" and
  // "2" and the page starts reduced to the first pair.
  void beginFirstPages();
  // Page turns; the caller checks canTurnBack / canTurnForward first.
  void turnBack();
  void turnForward();

  // A slot was loaded with the next entry.
  void entryLoaded() {
    ++nextEntry_;
    ++filledCount_;
  }
  bool pagesFull() const { return filledCount_ >= kSlotCount; }
  // More entries to load on this page pair, for a listing of that size.
  bool wantsMore(qint64 entryCount) const { return !pagesFull() && nextEntry_ < entryCount; }
  // After a fill ends (full, out of entries or stopped): forward is possible
  // exactly when entries remain after the last one shown.
  void finishFill(qint64 entryCount) { noNext_ = nextEntry_ >= entryCount; }

  int leftPage() const { return leftPage_; }
  int rightPage() const { return leftPage_ + 1; }
  QString leftLabel() const { return QString::number(leftPage_); }
  QString rightLabel() const { return QString::number(rightPage()); }
  bool canTurnBack() const { return leftPage_ != 1 && !noPrevious_; }
  bool canTurnForward() const { return !noNext_; }
  bool noPrevious() const { return noPrevious_; }
  bool noNext() const { return noNext_; }

  qint64 nextEntry() const { return nextEntry_; }
  int filledCount() const { return filledCount_; }
  // The first entry of the page pair whose left page has that number; -1
  // for a page pair not reached since the first pair was filled.
  qint64 pageStart(int leftPage) const;
  // The entry shown in a slot of the current page pair (icon numbers in
  // filter 2): (left page - 1) x 30 + slot.
  qint64 entryOfSlot(int slot) const { return qint64(leftPage_ - 1) * kSlotsPerPage + slot; }

 private:
  int leftPage_ = 1;
  bool noPrevious_ = true;
  bool noNext_ = false;
  qint64 nextEntry_ = 0;
  int filledCount_ = 0;
  std::vector<qint64> pageStarts_{0};  // by (left page - 1) / 2
};

}  // namespace gw
