/*
 * Holds one image and fixes the widget to its size, so that one rectangle serves paintEvent as
 * both target and source.
 */
#include "viewers/PictureLabel.h"

#include <QPaintEvent>
#include <QPainter>

namespace gw {

void PictureLabel::setPicture(const QImage& picture) {
  picture_ = picture;
  setFixedSize(picture.size());
  update();
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  if (picture_.isNull()) return QLabel::paintEvent(event);
  QPainter painter(this);
  const QRect exposed = event->rect() & picture_.rect();
  painter.drawImage(exposed, picture_, exposed);
}

}  // namespace gw
