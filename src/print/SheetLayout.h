#pragma once
// The arithmetic of a thumbnail sheet: the cell size from the screen's and
// the printer's resolution, the walk of the cells over rows and pages, the
// header line of each page, the captions and the entry paths. Positions are
// printer dots from the top-left corner of the page's printable area.

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>

#include "print/SheetSource.h"
#include "settings/SharedValues.h"

namespace gw {

inline const QString kSheetProduct = QStringLiteral("Glyphwork 95 - v.");
// The top of page 1's header line, in dots.
inline constexpr int kFirstHeaderTop = 100;

// 1440 / dots per inch.
inline double twipsPerPixel(double dotsPerInch) { return dotsPerInch > 0 ? 1440.0 / dotsPerInch : 0.0; }

// Twips per pixel of the primary screen, across and down (15 without one).
struct ScreenTwips {
  double x = 15;
  double y = 15;
};
ScreenTwips primaryScreenTwips();

// (screen twips per pixel / printer twips per pixel) x 32 x scale in single
// precision, rounded halves to even: as large on paper as 32 x scale screen
// pixels.
QSize sheetCellSize(double screenTwipsX, double screenTwipsY, double printerTwipsX, double printerTwipsY, int scale);

// folder + "/" + name, with no second '/' after a folder that already ends
// in one (the root).
QString sheetEntryPath(const QString& folder, const QString& name);

// The system's general date and time: short date, a space, long time.
QString generalDateTime(const QDateTime& moment);

// "Glyphwork 95 - v.2.02 (Page 3)  [date time]", in the program mode
// followed by four spaces and the program's path.
QString sheetHeaderLine(SheetMode mode, int page, const QString& dateTime, const QString& program = QString());

// "7:sunset.bmp" (listing mode, k counted from 0) or "icon 7".
QString listingCaption(qint64 k, const QString& name);
QString programCaption(qint64 iconNumber);

// "Printing icon 3 in 60..."
QString sheetProgressTitle(qint64 printed, qint64 total);

// The walk over the cells: rows of imagesPerLine cells, linesPerPage rows a
// page, starting at the image offsets on page 1.
class SheetCursor {
 public:
  explicit SheetCursor(const PrintLayout& layout);

  QPoint cell() const { return {x_, y_}; }
  int page() const { return page_; }
  // Moves to the next cell; true when that starts a new page.
  bool advance();

 private:
  PrintLayout layout_;
  int x_ = 0;
  int y_ = 0;
  int column_ = 0;
  int row_ = 0;
  int page_ = 1;
};

}  // namespace gw
