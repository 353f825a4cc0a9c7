/*
 * Paints icon pixels as square cells on one surface and lays a separately rendered pattern over
 * them. The order inside magnify matters: plain cells first, then the pattern, then the inverting
 * pixels, which combine with what is already there. The setters do not render the pattern again,
 * so drawPattern has to run after a change of style or colour, before the pattern is next laid.
 */
#include "editor/GridCanvas.h"

#include <QPainter>
#include <algorithm>

#include "editor/ColorValue.h"
#include "editor/GridGeometry.h"
#include "editor/IconPlanes.h"

namespace gw::editor {

GridCanvas::GridCanvas()
    : image_(kGridUnits, kGridUnits, QImage::Format_RGB32), pattern_(kGridUnits, kGridUnits, QImage::Format_RGB32) {
  image_.fill(kWhite);
  pattern_.fill(kWhite);
}

void GridCanvas::drawPattern() {
  pattern_.fill(kWhite);
  if (style_ == GridStyle::Line) {
    for (int i = 0; i <= kIconSide; ++i) {
      const int at = kCellUnits * i;
      // The last index gives 10 * 32 = 320, one past the surface, and is skipped.
      if (at >= kGridUnits) continue;
      for (int u = 0; u < kGridUnits; ++u) {
        pattern_.setPixel(u, at, gridColor_);
        pattern_.setPixel(at, u, gridColor_);
      }
    }
  } else {
    for (int i = 0; i < kIconSide; ++i)
      for (int j = 0; j < kIconSide; ++j) pattern_.setPixel(cellCentre(j), cellCentre(i), gridColor_);
  }
}

void GridCanvas::magnify(const IconPlanes& icon, QRgb windowColor, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kIconSide - 1);
  y2 = std::min(y2, kIconSide - 1);
  if (x1 > x2 || y1 > y2) return;
  QPainter painter(&image_);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      painter.fillRect(kCellUnits * x, kCellUnits * y, kCellUnits, kCellUnits,
                       QColor(icon.maskIsWhite(x, y) ? windowColor : icon.color.pixel(x, y)));
  painter.end();
  if (gridOn_) displayGrid(x1, y1, x2 + 1, y2 + 1);
  // Inverting is not repeatable: a second XOR with the same colour would undo the first, so it
  // relies on the cells having just been repainted above.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (icon.maskIsWhite(x, y)) invertCell(x, y, icon.color.pixel(x, y));
}

void GridCanvas::invertCell(int x, int y, QRgb color) {
  if ((color & 0xFFFFFF) == 0) return;  // transparent: the surface shows as it is
  for (int v = kCellUnits * y; v < kCellUnits * (y + 1); ++v)
    for (int u = kCellUnits * x; u < kCellUnits * (x + 1); ++u)
      image_.setPixel(u, v, xorColors(image_.pixel(u, v), color));
}

void GridCanvas::fillCell(int x, int y, QRgb color) {
  if (!IconPlanes::inside(x, y)) return;
  QPainter(&image_).fillRect(kCellUnits * x, kCellUnits * y, kCellUnits, kCellUnits, QColor(color));
  if (gridOn_) displayGrid(x, y, x + 1, y + 1);
}

void GridCanvas::displayGrid(int x1, int y1, int x2, int y2) {
  // The end cells are exclusive: x1 = 3 and x2 = 4 cover units 30 to 10 * 4 - 1 = 39.
  const QRect cells = QRect(QPoint(kCellUnits * x1, kCellUnits * y1), QPoint(kCellUnits * x2 - 1, kCellUnits * y2 - 1))
                          .intersected(image_.rect());
  for (int y = cells.top(); y <= cells.bottom(); ++y)
    for (int x = cells.left(); x <= cells.right(); ++x)
      image_.setPixel(x, y, andColors(image_.pixel(x, y), pattern_.pixel(x, y)));
}

}  // namespace gw::editor
