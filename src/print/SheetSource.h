#pragma once
// What the sheet printer prints: the album's entries from the first one
// through the last one shown on the current page pair, either the image
// files of the folder listing or the icons of the chosen program.

#include <QString>
#include <QtGlobal>

namespace gw {

enum class SheetMode { Listing, Program };

class SheetSource {
 public:
  virtual ~SheetSource() = default;

  virtual SheetMode mode() const = 0;
  // The album's next entry to load: how many entries (icons in the program
  // mode) the pages shown so far hold. 0 means nothing to print.
  virtual qint64 entriesShown() const = 0;
  // Listing mode: the listed folder and the name of an entry.
  virtual QString folder() const = 0;
  virtual QString entryName(qint64 entry) const = 0;
  // Program mode: the full path of the chosen program or library.
  virtual QString program() const = 0;
  // Listing mode: the entry about to be printed becomes the listing's
  // current entry.
  virtual void makeCurrent(qint64 entry) = 0;
};

}  // namespace gw
