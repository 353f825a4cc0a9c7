/*
 * Paints the page and lets the left button drag the picture over it. During a drag only dragAt_
 * moves; imageRect_ stays as it was set, so the picture returns there on release unless a receiver
 * of dropped() sets a new rectangle.
 */
#include "print/PreviewPage.h"

#include <QMouseEvent>
#include <QPainter>

namespace gw {

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  // Qt then does not erase the widget before painting, so paintEvent must fill all of it itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!message_.isEmpty()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message_);
    return;
  }
  if (image_.isNull() || imageRect_.isEmpty()) return;
  QRectF target = imageRect_;
  if (dragging_) target.moveTopLeft(dragAt_);
  const Qt::ImageConversionFlags flags = dithered_
                                             ? Qt::ImageConversionFlags(Qt::DiffuseDither | Qt::DiffuseAlphaDither)
                                             : Qt::ImageConversionFlags(Qt::ThresholdDither);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_, QRectF(image_.rect()), flags);
}

void PreviewPage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && imageRect_.contains(event->position())) {
    dragging_ = true;
    // Keeps the picked point under the pointer: grabbed at (30, 40) with the corner at (10, 10),
    // the offset is (20, 30), and a move to (50, 60) puts the corner at (30, 30).
    grab_ = event->position() - imageRect_.topLeft();
    // A repaint before the first move must find the picture where it was.
    dragAt_ = imageRect_.topLeft();
    setCursor(Qt::ClosedHandCursor);
  }
  QWidget::mousePressEvent(event);
}

void PreviewPage::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    dragAt_ = event->position() - grab_;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void PreviewPage::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    unsetCursor();
    // Dropped on the page only: a release outside it puts the image back.
    if (rect().contains(event->position().toPoint())) emit dropped(event->position() - grab_);
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace gw
