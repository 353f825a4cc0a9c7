#pragma once
// The layout a sheet job prints with. Values the user chose (stored, or
// typed in this run) are used as they are, in the printer's dots, even
// where they make cells overlap. Every other value is worked out for the
// printer the job goes to, from its real resolution, its printable area
// and the height of a caption line there, so that cells, captions and the
// header never run over one another and every cell has the same size on
// paper at any resolution. Nothing worked out is stored.

#include <QSize>
#include <set>

#include "print/LayoutField.h"
#include "settings/SharedValues.h"

class QPrinter;

namespace gw {

// The printer as the layout needs it, everything in its dots.
struct SheetDevice {
  int dotsPerInch = 0;
  QSize printable;     // the printable area, where dot 0,0 is
  int lineHeight = 0;  // one line of the sheet's text
  double screenTwipsX = 15;
  double screenTwipsY = 15;
};

// The printer at its real resolution (fitToDeviceResolution first).
SheetDevice sheetDeviceOf(QPrinter& printer, double screenTwipsX, double screenTwipsY);

// Which layout values are the user's own.
struct LayoutChoice {
  std::set<LayoutField> fields;
  bool caption = false;
  // Every value as held (a layout given whole).
  static LayoutChoice all();
  // The values stored in the settings, set in this run (setThisRun) or
  // held other than 0; the rest were never set.
  static LayoutChoice ofUser(const PrintLayout& held, const std::set<LayoutField>& setThisRun);
};

struct SheetLayoutInUse {
  PrintLayout layout;
  QSize cellSize;
  // The widest a caption may print before it reaches the next one, when
  // the spacing is the program's; 0 for no limit (the user's spacing).
  int captionRoom = 0;
};

SheetLayoutInUse fitSheetLayout(const PrintLayout& held, const LayoutChoice& chosen, const SheetDevice& device);

}  // namespace gw
