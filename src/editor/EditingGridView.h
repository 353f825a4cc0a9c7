#pragma once
// The editing grid on screen: paints the grid surface and, during a shape
// drag, the rubber band inverted over it; forwards its mouse events to the
// tools in grid units.

#include <QWidget>

#include "editor/GridTools.h"

namespace gw::editor {

class EditingGridView : public QWidget {
  Q_OBJECT

 public:
  EditingGridView(GridTools& tools, GridCanvas& canvas, QWidget* parent = nullptr);

 signals:
  // Emitted at the first paint, before the grid is drawn.
  void firstPaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  GridTools& tools_;
  GridCanvas& canvas_;
  bool painted_ = false;
};

}  // namespace gw::editor
