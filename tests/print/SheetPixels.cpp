/*
 * Turns the image of a printed page into cell rectangles by flood fill, then works out from those
 * rectangles alone where the grid, the captions and the gaps must be. Colour tells the two kinds
 * of mark apart: strong colour is a cell, dark grey is text. readSheet must run first, since
 * overlapsOn and cellInches work on its result, and overlapsOn also goes back to the page pixels
 * to look for ink. The album maker chooses colours that the cell test accepts, so its pictures and
 * the thresholds here have to change together.
 */
#include "SheetPixels.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>

#include "PrintFixtures.h"

namespace gw::test {

namespace {

// The spread between the strongest and weakest channel decides: pure red gives 255, while white,
// black and any grey give 0.
bool isCellPixel(QRgb pixel) {
  const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  return high - low > 70;
}

// Ink is dark and nearly neutral. Its spread must stay under 50 and a cell's must exceed 70, so no
// pixel counts as both; dark blue (0,0,128) is a cell although it is dark.
bool isInk(QRgb pixel) {
  const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  return high < 150 && high - low < 50;
}

QString text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Ink in a rectangle of the page.
bool inkIn(const QImage& page, const QRect& area) {
  // Clipping lets callers pass areas that stick out over the page edge; an area wholly outside it
  // holds no ink.
  const QRect r = area.intersected(page.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (isInk(page.pixel(x, y))) return true;
  return false;
}

// Takes a copy, so the caller's order survives the sort. An even count yields the upper of the two
// middle values: 4 and 6 give 6.
int median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Distinct values, those within `close` of one another counted once.
std::vector<int> lines(std::vector<int> values, int close) {
  // Each value is measured against the last one kept, not its direct neighbour: with close 5, the
  // values 10, 14, 19 give 10 and 19.
  std::sort(values.begin(), values.end());
  std::vector<int> out;
  for (int v : values)
    if (out.empty() || v - out.back() > close) out.push_back(v);
  return out;
}

}  // namespace

SheetPixels readSheet(const QImage& image, int dotsPerInch) {
  SheetPixels sheet;
  sheet.page = image.convertToFormat(QImage::Format_RGB32);
  sheet.dotsPerInch = dotsPerInch;
  const QImage& page = sheet.page;
  // One mark per pixel, shared by all fills, so a blob already collected is not started again from
  // its later rows.
  std::vector<char> seen(size_t(page.width()) * size_t(page.height()), 0);
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const size_t at = size_t(y) * size_t(page.width()) + size_t(x);
      if (seen[at] || !isCellPixel(page.pixel(x, y))) continue;
      QRect box(x, y, 1, 1);
      int count = 0;
      std::deque<QPoint> todo{{x, y}};
      seen[at] = 1;
      while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        ++count;
        box |= QRect(p, QSize(1, 1));
        // Only the four direct neighbours join, so blobs meeting just at a corner stay two cells.
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + step;
          // The bounds check has to come before the index: x = -1 would otherwise land on the last
          // pixel of the row above.
          if (!page.rect().contains(q)) continue;
          const size_t qa = size_t(q.y()) * size_t(page.width()) + size_t(q.x());
          if (seen[qa] || !isCellPixel(page.pixel(q))) continue;
          // Marked when queued rather than when taken out, so no pixel enters the queue twice and
          // count stays exact.
          seen[qa] = 1;
          todo.push_back(q);
        }
      }
      // Blobs of fewer than 16 pixels are dropped as specks.
      if (count >= 16) sheet.cells.push_back(box);
    }
  std::sort(sheet.cells.begin(), sheet.cells.end(), [](const QRect& a, const QRect& b) {
    return std::abs(a.top() - b.top()) > 2 ? a.top() < b.top() : a.left() < b.left();
  });
  return sheet;
}

QStringList overlapsOn(const SheetPixels& sheet, int expectedCells, int emptyEntry) {
  QStringList problems;
  const QImage& page = sheet.page;
  const std::vector<QRect>& cells = sheet.cells;
  if (int(cells.size()) != expectedCells)
    problems << QStringLiteral("%1 cells, not %2").arg(cells.size()).arg(expectedCells);
  // With no cells there would be no columns, and the grid below divides by their number.
  if (cells.empty()) return problems;

  std::vector<int> widths, heights, lefts, tops;
  for (const QRect& cell : cells) {
    widths.push_back(cell.width());
    heights.push_back(cell.height());
    lefts.push_back(cell.left());
    tops.push_back(cell.top());
  }
  // The median keeps one merged or cut cell from shifting the size that the others are measured
  // against.
  const QSize side(median(widths), median(heights));
  for (const QRect& cell : cells) {
    if (std::abs(cell.width() - side.width()) > 1 || std::abs(cell.height() - side.height()) > 1)
      problems << QStringLiteral("cell %1 is not %2x%3").arg(text(cell)).arg(side.width()).arg(side.height());
    if (inkIn(page, cell.adjusted(1, 1, -1, -1))) problems << QStringLiteral("ink inside cell ") + text(cell);
  }
  // Growing one box by a pixel reports boxes that lie directly side by side; a single blank pixel
  // between them is enough to pass.
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j)
      if (cells[i].adjusted(-1, -1, 1, 1).intersects(cells[j]))
        problems << QStringLiteral("cells %1 and %2 touch").arg(text(cells[i]), text(cells[j]));

  // The grid the cells stand on; the empty entry's place is in it too.
  const std::vector<int> columns = lines(lefts, side.width() / 2);
  // Starts less than half a cell apart belong to the same line of the grid, which absorbs
  // rounding.
  const std::vector<int> rows = lines(tops, side.height() / 2);
  std::vector<QRect> places;
  // One place more than there are pictures, for the entry without one. With 9 columns, entry 12
  // stands in column 3 of row 1, both counted from 0.
  for (int entry = 0; entry < expectedCells + 1; ++entry) {
    const int column = entry % int(columns.size());
    const int row = entry / int(columns.size());
    if (row >= int(rows.size())) break;
    places.emplace_back(QPoint(columns[size_t(column)], rows[size_t(row)]), side);
  }
  if (emptyEntry < int(places.size()) &&
      std::any_of(cells.begin(), cells.end(), [&](const QRect& c) { return c.intersects(places[size_t(emptyEntry)]); }))
    problems << QStringLiteral("the entry without a picture has a cell");

  // Under every place: its caption, then blank page before the next row,
  // and none of it reaching the next column.
  const int nextRowGap = rows.size() > 1 ? rows[1] - rows[0] : page.height();
  // A lone column has no neighbour, so its caption may use the page width.
  const int pitch = columns.size() > 1 ? columns[1] - columns[0] : page.width();
  for (const QRect& place : places) {
    const int bandTop = place.bottom() + 1;
    const int bandBottom = place.top() + nextRowGap - 1;
    int lastInkRow = -1;
    // Scans one pixel short of the next column; that last pixel column is kept for the neighbour
    // check below.
    for (int y = bandTop; y <= std::min(bandBottom, page.height() - 1); ++y)
      if (inkIn(page, QRect(place.left(), y, pitch - 1, 1))) lastInkRow = y;
    if (lastInkRow < 0) {
      problems << QStringLiteral("no caption under ") + text(place);
      continue;
    }
    // Ink on either of the last two pixel rows before the next row counts as running into it: with
    // a place at 50 and a gap of 100, those are rows 148 and 149.
    if (rows.size() > 1 && lastInkRow >= bandBottom - 1 && place.top() + nextRowGap < page.height())
      problems << QStringLiteral("the caption under %1 runs into the next row").arg(text(place));
    if (inkIn(page, QRect(place.left() + pitch - 1, bandTop, 1, lastInkRow - bandTop + 1)))
      problems << QStringLiteral("the caption under %1 runs into its neighbour's").arg(text(place));
  }
  return problems;
}

// Measures widths only: a mean of 50 pixels at 150 dots per inch is a third of an inch.
double cellInches(const SheetPixels& sheet) {
  if (sheet.cells.empty() || sheet.dotsPerInch <= 0) return 0;
  double sum = 0;
  for (const QRect& cell : sheet.cells) sum += cell.width();
  return sum / double(sheet.cells.size()) / sheet.dotsPerInch;
}

QStringList makeSheetAlbum(const QString& folder) {
  QStringList names;
  for (int i = 0; i < kSheetEntries; ++i) {
    // Saturation 230 and value 220 give a channel spread near 198, and about 150 in the darker
    // band, both well over the 70 a cell pixel needs.
    const QColor color = QColor::fromHsv((i * 47) % 360, 230, 220);
    QString name;
    if (i == kTextEntry) {
      name = QStringLiteral("read me first, then the rest.txt");
      QFile file(QDir(folder).filePath(name));
      if (file.open(QIODevice::WriteOnly)) file.write("Not a picture at all.\n");
    } else if (i % 3 == 0) {
      // Colours the 16-colour icon palette holds as they are.
      static const QColor iconColors[] = {Qt::red, Qt::blue, Qt::green, Qt::magenta, Qt::cyan, Qt::darkBlue};
      name = QStringLiteral("icon%1.ico").arg(i, 2, 10, QLatin1Char('0'));
      makeIcon(QDir(folder).filePath(name), iconColors[(i / 3) % 6]);
    } else {
      // Photos, one in three named longer than a cell is wide.
      name = i % 3 == 1 ? QStringLiteral("holiday photo %1 from the beach at sunset.jpg").arg(i)
                        : QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      QImage photo(300, 225, QImage::Format_RGB32);
      photo.fill(color);
      QPainter painter(&photo);
      painter.fillRect(QRect(0, 150, 300, 75), color.darker(130));
      painter.end();
      photo.save(QDir(folder).filePath(name), "JPEG", 90);
    }
    names << name;
  }
  return names;
}

}  // namespace gw::test
