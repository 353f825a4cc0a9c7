/*
 * Paints a picture unscaled at the top left of the frame's contents, over a background that shows
 * wherever the picture is missing or transparent.
 */
#include "editor/IconPreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace gw::editor {

IconPreview::IconPreview(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Sunken); }

void IconPreview::setBackground(const QColor& color) {
  background_ = color;
  update();
}

void IconPreview::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void IconPreview::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect inside = contentsRect();
  painter.fillRect(inside, background_);
  if (!picture_.isNull()) painter.drawImage(inside.topLeft(), picture_);
  // The base class paints the frame with its own painter, and a widget takes one at a time.
  painter.end();
  QFrame::paintEvent(event);
}

void IconPreview::mouseReleaseEvent(QMouseEvent* event) {
  // Dragging off before releasing cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace gw::editor
