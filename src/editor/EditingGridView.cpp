#include "editor/EditingGridView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "editor/GridGeometry.h"

namespace gw::editor {

EditingGridView::EditingGridView(GridTools& tools, GridCanvas& canvas, QWidget* parent)
    : QWidget(parent), tools_(tools), canvas_(canvas) {
  setFixedSize(kGridUnits, kGridUnits);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&tools_, &GridTools::gridChanged, this, qOverload<>(&QWidget::update));
}

void EditingGridView::paintEvent(QPaintEvent*) {
  if (!painted_) {
    painted_ = true;
    emit firstPaint();
  }
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_.image());
  const std::optional<ShapePreview>& preview = tools_.preview();
  if (!preview) return;
  // Inverting the pixels under the band shows it on any colour.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::NoBrush);
  if (preview->tool == DrawingTool::Line) {
    painter.drawLine(preview->anchor, preview->end);
  } else {
    // A stroked rectangle is one pen wider than its size: this one runs
    // through both cell centres.
    const QPoint a = preview->anchor;
    const QPoint b = preview->end;
    painter.drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()))));
    if (preview->ellipse) painter.drawEllipse(*preview->ellipse);
  }
}

void EditingGridView::mousePressEvent(QMouseEvent* event) {
  tools_.mouseDown(fromQt(event->button()), event->position());
}

// The second click of a double-click paints like the first.
void EditingGridView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void EditingGridView::mouseMoveEvent(QMouseEvent* event) { tools_.mouseMove(event->buttons(), event->position()); }

void EditingGridView::mouseReleaseEvent(QMouseEvent* event) {
  tools_.mouseUp(fromQt(event->button()), event->position());
}

}  // namespace gw::editor
