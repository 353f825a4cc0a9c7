#pragma once
// A printed sheet read back from its pixels, and the checks that nothing
// on it is drawn over anything: cells are the saturated blobs, text is the
// dark grey ink. Also the album of the sheet tests: 30 entries, icons,
// photos and a text file, some with names longer than a cell is wide.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace gw::test {

struct SheetPixels {
  QImage page;
  int dotsPerInch = 0;       // of the page image
  std::vector<QRect> cells;  // top to bottom, left to right
};

SheetPixels readSheet(const QImage& page, int dotsPerInch);

// Every way the sheet draws one thing over another, as readable lines
// (empty when there is none): cells touching or of different sizes, ink
// inside a cell, a cell without its caption under it, a caption running
// into the next row or into its neighbour's caption. `expectedCells`
// pictures a grid where the entry `emptyEntry` has no picture but keeps
// its caption.
QStringList overlapsOn(const SheetPixels& sheet, int expectedCells, int emptyEntry);

// The mean cell side in inches.
double cellInches(const SheetPixels& sheet);

// The sheet album in folder; returns the names in listing order. The text
// file is entry kTextEntry.
inline constexpr int kSheetEntries = 30;
inline constexpr int kTextEntry = 7;
QStringList makeSheetAlbum(const QString& folder);

}  // namespace gw::test
