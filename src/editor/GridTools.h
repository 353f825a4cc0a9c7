#pragma once
// The mouse handling of the editing grid: turns mouse-down, move and up in
// grid units into tool actions on the document's planes and the grid
// surface. The widget only forwards its events and paints image() and the
// shape preview; the preview is an overlay, so it leaves nothing behind.

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <optional>

#include "editor/BrushPalette.h"
#include "editor/DrawingTool.h"
#include "editor/EditorDocument.h"
#include "editor/GridCanvas.h"
#include "editor/MouseButton.h"

namespace gw::editor {

// The rubber band of a shape drag, in grid units (cell centres).
struct ShapePreview {
  DrawingTool tool = DrawingTool::Line;
  QPoint anchor;
  QPoint end;
  // The ellipse inscribed in the band, for the circle tools (none while the
  // band has no width).
  std::optional<QRectF> ellipse;
};

class GridTools : public QObject {
  Q_OBJECT

 public:
  // screenDepth: the display's bits per pixel, for the nearest displayable
  // brush colour.
  GridTools(EditorDocument& document, BrushPalette& palette, GridCanvas& canvas, int screenDepth,
            QObject* parent = nullptr);

  DrawingTool tool() const { return tool_; }
  void setTool(DrawingTool tool) { tool_ = tool; }
  const std::optional<ShapePreview>& preview() const { return preview_; }

  void mouseDown(MouseButton button, QPointF unit);
  void mouseMove(Qt::MouseButtons buttons, QPointF unit);
  void mouseUp(MouseButton button, QPointF unit);

  // The whole grid from the editing preview.
  void redrawAll() { magnify(0, 0, 31, 31); }

 signals:
  // The mouse is over cell (x + 1, y + 1) as the coordinate labels show it.
  void coordinatesChanged(int x, int y);
  // A left or right mouse-down: the image counts as changed.
  void imageTouched();
  // The grid surface or the preview changed.
  void gridChanged();
  // The editing icon was recomposed.
  void iconChanged();
  // The colour probe set a brush colour.
  void brushChanged(gw::editor::MouseButton button);

 private:
  // Redraws the cells of a pixel rectangle from the editing icon.
  void magnify(int x1, int y1, int x2, int y2) {
    canvas_.magnify(document_.editingIcon(), document_.windowColor(), x1, y1, x2, y2);
  }
  void paintCell(QPoint cell);
  void trackShape(QPointF unit);
  QRect drawShape();
  void floodFillAt(QPointF unit);
  void probe(MouseButton button, QPointF unit);
  void recompose();

  EditorDocument& document_;
  BrushPalette& palette_;
  GridCanvas& canvas_;
  int screenDepth_;
  DrawingTool tool_ = DrawingTool::Freehand;
  Pens pens_;
  bool stroke_ = false;  // a left or right mouse-down started an action
  QPoint down_;
  QPoint up_;
  std::optional<ShapePreview> preview_;
};

}  // namespace gw::editor
