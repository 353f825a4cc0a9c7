#pragma once
// The editing grid's 320 x 320 surface: the editing preview magnified ten
// times, with the grid pattern (lines on the first row and column of every
// cell, or a dot at every cell's centre) laid over it by a bitwise AND of
// the colour values, so the pattern's white leaves the cells unchanged.
// An inverting pixel inverts what lies under it there as on the screen:
// the window colour with the pattern over it, so its cell keeps the lines.

#include <QImage>
#include <QRect>
#include <QRgb>

namespace gw::editor {

struct IconPlanes;

// Stored as "GridType": 1 is the line grid, any other value the dotted one.
enum class GridStyle { Line = 1, Dotted = 2 };
inline GridStyle gridStyleOf(qint64 stored) { return stored == 1 ? GridStyle::Line : GridStyle::Dotted; }

class GridCanvas {
 public:
  GridCanvas();

  bool gridOn() const { return gridOn_; }
  GridStyle style() const { return style_; }
  QRgb gridColor() const { return gridColor_; }
  void setGridOn(bool on) { gridOn_ = on; }
  void setStyle(GridStyle style) { style_ = style; }
  void setGridColor(QRgb color) { gridColor_ = color | 0xFF000000; }

  // Renders the pattern for the current style and colour.
  void drawPattern();
  const QImage& pattern() const { return pattern_; }

  // Redraws the cells of the pixel rectangle from the composed icon drawn
  // on the window colour (corners in any order, clamped to the icon); the
  // pattern follows when the grid is on.
  void magnify(const IconPlanes& icon, QRgb windowColor, int x1, int y1, int x2, int y2);
  // The freehand dab's cell in a solid colour (outside the grid: nothing).
  void fillCell(int x, int y, QRgb color);
  // ANDs the pattern over cells x1..x2-1, y1..y2-1.
  void displayGrid(int x1, int y1, int x2, int y2);

  const QImage& image() const { return image_; }
  QRgb unitColor(int x, int y) const { return image_.pixel(x, y); }

 private:
  // XORs the colour of an inverting pixel over its cell as drawn so far.
  void invertCell(int x, int y, QRgb color);

  QImage image_;
  QImage pattern_;
  bool gridOn_ = false;
  GridStyle style_ = GridStyle::Line;
  QRgb gridColor_ = 0xFF000000;
};

}  // namespace gw::editor
