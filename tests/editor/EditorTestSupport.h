#pragma once
// Small helpers of the editor tests: a document with its palette, grid and
// tools, pictures drawn from text, and cell positions in grid units.

#include <QImage>
#include <QPointF>
#include <QString>
#include <vector>

#include "editor/BrushPalette.h"
#include "editor/EditorDocument.h"
#include "editor/GridCanvas.h"
#include "editor/GridTools.h"
#include "settings/SharedValues.h"

namespace gw::editor::test {

inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kBlue = 0xFF0000FF;
inline constexpr QRgb kGreen = 0xFF00FF00;

// The centre of a cell in grid units.
inline QPointF unitOfCell(int x, int y) { return QPointF(10 * x + 5, 10 * y + 5); }

// The set pixels of a plane that differ from a colour, as "x,y" texts.
std::vector<QString> pixelsNot(const QImage& plane, QRgb color);
// The pixels whose mask is opaque (not white).
std::vector<QString> opaquePixels(const IconPlanes& planes);

// Planes with the given opaque pixels (all others transparent).
IconPlanes planesWith(const std::vector<std::pair<QPoint, QRgb>>& opaque);

struct ToolBench {
  SharedValues values;
  BrushPalette palette{values};
  EditorDocument document{0xFFFFFFFF};
  GridCanvas canvas;
  GridTools tools{document, palette, canvas, 24};

  ToolBench();
  // Sets the left brush through a palette box redefined to that colour.
  void setLeftBrush(QRgb color);
  void start(const IconPlanes& planes);
  // A drag with one button from one unit position to another (a click
  // when both are the same), with a move at the end point.
  void drag(DrawingTool tool, QPointF from, QPointF to, MouseButton button = MouseButton::Left);
};

}  // namespace gw::editor::test
