#pragma once
// The list of programs and libraries of the album folder (filter 2): full
// paths of the listed files whose names end in "exe" or "dll", in name
// order, and the chosen entry whose icons the album shows.

#include <QString>
#include <QStringList>

namespace gw {

class ProgramList {
 public:
  // CalcDir: empties the list and adds folder + name for every listed name
  // ending in "dll" or "exe" (letter case ignored), in listing order.
  void CalcDir(const QString& folder, const QStringList& names);

  bool isEmpty() const { return entries_.isEmpty(); }
  int count() const { return int(entries_.size()); }
  const QStringList& entries() const { return entries_; }
  int selectedIndex() const { return selected_; }
  // The chosen entry; empty when the list is empty.
  QString selected() const { return selected_ >= 0 && selected_ < count() ? entries_[selected_] : QString(); }
  void select(int index) { selected_ = index >= 0 && index < count() ? index : (isEmpty() ? -1 : 0); }
  void clear() {
    entries_.clear();
    selected_ = -1;
  }
  // Drops the chosen entry and chooses the first one left.
  void removeSelected();

  // The list's width: 12 twips for each character of the chosen entry.
  int widthTwips() const { return 12 * int(selected().size()); }

 private:
  QStringList entries_;
  int selected_ = -1;
};

}  // namespace gw
