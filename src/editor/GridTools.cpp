/*
 * Turns a press, drag and release in grid units into changes of the document's planes, then
 * redraws the grid from the recomposed icon. A left or right press fixes the pens and opens a
 * stroke, moves extend it and the release finishes it. Freehand paints at once, shapes keep only
 * an overlay until release, and flood fill and the probe act on release. The icon must be
 * recomposed before the grid is magnified, since magnify reads the editing icon and not the
 * planes.
 */
#include "editor/GridTools.h"

#include <algorithm>
#include <cmath>

#include "editor/ColorValue.h"
#include "editor/GridGeometry.h"
#include "editor/Rasteriser.h"
#include "platform/Desktop.h"

namespace gw::editor {

namespace {

QPoint roundedUnit(QPointF unit) { return {roundUnit(unit.x()), roundUnit(unit.y())}; }

ShapeKind shapeOf(DrawingTool tool) {
  switch (tool) {
    case DrawingTool::BoxOutline: return ShapeKind::Box;
    case DrawingTool::BoxFill: return ShapeKind::FilledBox;
    case DrawingTool::CircleOutline: return ShapeKind::Ellipse;
    case DrawingTool::CircleFill: return ShapeKind::FilledEllipse;
    default: return ShapeKind::Line;
  }
}

// The ellipse inscribed in the box of two points, none while the box has
// no width.
std::optional<QRectF> ellipseOfBox(QPoint a, QPoint b) {
  if (a.x() == b.x()) return std::nullopt;
  return QRectF(QPointF(a), QPointF(b)).normalized();
}

}  // namespace

GridTools::GridTools(EditorDocument& document, BrushPalette& palette, GridCanvas& canvas, int screenDepth,
                     QObject* parent)
    : QObject(parent), document_(document), palette_(palette), canvas_(canvas), screenDepth_(screenDepth) {}

void GridTools::mouseDown(MouseButton button, QPointF unit) {
  // Taken before anything is painted, so undo returns to the state ahead of this stroke. It also
  // precedes the button test, so a press of another button replaces the snapshot too.
  document_.takeSnapshot();
  down_ = roundedUnit(unit);
  if (button != MouseButton::Left && button != MouseButton::Right) return;
  pens_ = palette_.pensFor(button, screenDepth_);
  stroke_ = true;
  if (tool_ == DrawingTool::Freehand) {
    paintCell(cellOf(unit));
  } else if (isShapeTool(tool_)) {
    const QPoint centre = cellCentre(cellOf(unit));
    // Anchor and end start out equal, so a click without a move still has a shape to draw on
    // release.
    preview_ = ShapePreview{tool_, centre, centre, std::nullopt};
    emit gridChanged();
  }
  emit imageTouched();
}

void GridTools::mouseMove(Qt::MouseButtons buttons, QPointF unit) {
  const QPoint cell = cellOf(unit);
  emit coordinatesChanged(cell.x() + 1, cell.y() + 1);
  if (!stroke_ || singleDrawingButton(buttons) == MouseButton::None) return;
  if (tool_ == DrawingTool::Freehand)
    paintCell(cell);
  else if (isShapeTool(tool_))
    trackShape(unit);
}

void GridTools::mouseUp(MouseButton button, QPointF unit) {
  if (button != MouseButton::Left && button != MouseButton::Right) return;
  if (!stroke_) return;
  stroke_ = false;
  up_ = roundedUnit(unit);
  const QPoint from = pixelOfUnit(down_);
  const QPoint to = pixelOfUnit(up_);
  switch (tool_) {
    case DrawingTool::Freehand:
      recompose();
      if (palette_.transparentMode())
        redrawAll();
      else
        magnify(from.x(), from.y(), to.x(), to.y());
      break;
    case DrawingTool::Line: {
      const QRect area = drawShape();
      recompose();
      magnify(area.left(), area.top(), area.right(), area.bottom());
      // paintCell puts a solid colour on the surface, so the icon is composed and the cells are
      // redrawn once more to show the end pixel as the icon has it.
      paintCell(cellOf(unit));
      recompose();
      magnify(from.x(), from.y(), to.x(), to.y());
      break;
    }
    case DrawingTool::BoxOutline:
    case DrawingTool::BoxFill:
    case DrawingTool::CircleOutline:
    case DrawingTool::CircleFill: {
      const QRect area = drawShape();
      recompose();
      magnify(area.left(), area.top(), area.right(), area.bottom());
      break;
    }
    case DrawingTool::FloodFill:
      floodFillAt(unit);
      recompose();
      redrawAll();
      break;
    case DrawingTool::ColorProbe: probe(button, unit); break;
  }
  emit gridChanged();
}

void GridTools::paintCell(QPoint cell) {
  document_.planes().paint(cell.x(), cell.y(), pens_.color, pens_.mask);
  canvas_.fillCell(cell.x(), cell.y(), pens_.grid);
  emit gridChanged();
}

void GridTools::trackShape(QPointF unit) {
  if (!preview_) return;
  preview_->end = cellCentre(cellOf(unit));
  preview_->ellipse = isEllipseTool(tool_) ? ellipseOfBox(preview_->anchor, preview_->end) : std::nullopt;
  emit gridChanged();
}

QRect GridTools::drawShape() {
  // With no preview the rectangle is empty, with corners 0,0 and -1,-1; magnify swaps and clamps
  // them, so just cell 0,0 is redrawn.
  if (!preview_) return {};
  const QPoint a = pixelOfUnit(preview_->anchor);
  const QPoint b = pixelOfUnit(preview_->end);
  preview_.reset();
  for (const QPoint p : shapePixels(shapeOf(tool_), a, b))
    document_.planes().paint(p.x(), p.y(), pens_.color, pens_.mask);
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void GridTools::floodFillAt(QPointF unit) {
  // Unit 320 passes this test but maps to column 32, so the inside test below is still needed.
  if (std::abs(unit.x()) > kGridUnits || std::abs(unit.y()) > kGridUnits) return;
  const QPoint seed = cellOf(unit);
  if (!IconPlanes::inside(seed.x(), seed.y())) return;
  BusyPointer busy;
  IconPlanes& planes = document_.planes();
  const QRgb seedMask = planes.mask.pixel(seed);
  const QImage shown = document_.preview();
  // Flooding with the colour the region already has changes no pixel.
  if (shown.pixel(seed) == pens_.grid) return;
  // The region is found on the preview, where a transparent pixel looks like an opaque one of the
  // window colour. Comparing the mask with the seed's keeps the fill among pixels of the same
  // kind.
  const std::vector<bool> region = floodRegion(shown, seed);
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      if (!region[size_t(y) * kIconSide + x] || planes.mask.pixel(x, y) != seedMask) continue;
      // In transparent mode the pen is ignored, whichever button was pressed: black under a white
      // mask lets the window colour show.
      if (palette_.transparentMode())
        planes.paint(x, y, kBlack, kWhite);
      else
        planes.paint(x, y, pens_.grid, kBlack);
    }
  }
}

void GridTools::probe(MouseButton button, QPointF unit) {
  const QPoint at = roundedUnit(unit);
  if (!canvas_.image().rect().contains(at)) return;
  // The colour comes from the magnified surface, not the planes, so a probe on a grid line picks
  // up the pattern's effect.
  palette_.setBrush(button, canvas_.unitColor(at.x(), at.y()));
  emit brushChanged(button);
}

void GridTools::recompose() {
  document_.updateIcon();
  emit iconChanged();
}

}  // namespace gw::editor
