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
  const std::optional<ShapePreview>& preview = tools_.preview();
  if (!preview) {
    painter.drawImage(0, 0, canvas_.image());
    return;
  }
  // The band (and the ellipse of the circle tools) inverts the pixels it
  // covers, each once, so it shows on any colour; the grid surface itself
  // is never drawn on.
  QImage band(canvas_.image().size(), QImage::Format_ARGB32_Premultiplied);
  band.fill(Qt::transparent);
  {
    QPainter pen(&band);
    pen.setPen(QPen(Qt::white, 1));
    pen.setBrush(Qt::NoBrush);
    const QPoint a = preview->anchor;
    const QPoint b = preview->end;
    if (preview->tool == DrawingTool::Line) {
      pen.drawLine(a, b);
    } else {
      // A stroked rectangle is one pen wider than its size: this one runs
      // through both cell centres.
      pen.drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                         QSize(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()))));
      if (preview->ellipse) pen.drawEllipse(*preview->ellipse);
    }
  }
  // White in difference mode is 255 minus each channel, the bitwise
  // inversion; the band's transparent pixels leave the grid as it is.
  painter.drawImage(0, 0, canvas_.image());
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  painter.drawImage(0, 0, band);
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
