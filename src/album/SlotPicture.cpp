#include "album/SlotPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace gw {

SlotPicture::SlotPicture(int slot, QWidget* parent) : QWidget(parent), slot_(slot) { setFixedSize(36, 36); }

void SlotPicture::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void SlotPicture::setBackground(const QColor& background) {
  background_ = background;
  update();
}

void SlotPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  // The sunken border: dark at the top and left, light at the bottom and right.
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(Qt::white);
  painter.drawLine(1, height() - 1, width() - 1, height() - 1);
  painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
  if (!picture_.isNull()) {
    painter.setClipRect(1, 1, width() - 2, height() - 2);
    painter.drawImage(1, 1, picture_);
  }
}

void SlotPicture::mousePressEvent(QMouseEvent* event) {
  emit pressed(slot_, event->button(), event->globalPosition().toPoint());
  event->accept();
}

void SlotPicture::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked(slot_);
  event->accept();
}

// Taken here, so that the release does not reach the album's free area,
// which raises the main window over the viewer a double click just opened.
void SlotPicture::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace gw
