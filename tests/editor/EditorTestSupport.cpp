/*
 * Builds and inspects small icon pictures for the editor tests and plays mouse input into the grid
 * tools. Planes come from a list of opaque pixels, and start() makes them both the document and
 * its snapshot before drag() works on them.
 */
#include "EditorTestSupport.h"

namespace gw::editor::test {

// Goes row by row, so expected lists must be in that order.
std::vector<QString> pixelsNot(const QImage& plane, QRgb color) {
  std::vector<QString> found;
  for (int y = 0; y < plane.height(); ++y)
    for (int x = 0; x < plane.width(); ++x)
      if (plane.pixel(x, y) != color) found.push_back(QStringLiteral("%1,%2").arg(x).arg(y));
  return found;
}

std::vector<QString> opaquePixels(const IconPlanes& planes) { return pixelsNot(planes.mask, 0xFFFFFFFF); }

IconPlanes planesWith(const std::vector<std::pair<QPoint, QRgb>>& opaque) {
  IconPlanes planes = IconPlanes::blank();
  for (const auto& [at, color] : opaque) planes.paint(at.x(), at.y(), color, 0xFF000000);
  return planes;
}

ToolBench::ToolBench() {
  canvas.setGridOn(false);
  canvas.drawPattern();
}

void ToolBench::setLeftBrush(QRgb color) { palette.setBrush(MouseButton::Left, color); }

void ToolBench::start(const IconPlanes& planes) {
  document.adopt(planes);
  document.takeSnapshot();
  tools.redrawAll();
}

void ToolBench::drag(DrawingTool tool, QPointF from, QPointF to, MouseButton button) {
  tools.setTool(tool);
  const Qt::MouseButtons held = button == MouseButton::Left ? Qt::LeftButton : Qt::RightButton;
  tools.mouseDown(button, from);
  // A click has no move; a move reports the buttons held, while press and release name one button.
  if (from != to) tools.mouseMove(held, to);
  tools.mouseUp(button, to);
}

}  // namespace gw::editor::test
