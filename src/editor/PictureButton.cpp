#include "editor/PictureButton.h"

#include <QPainter>

namespace gw::editor {

PictureButton::PictureButton(const ButtonFaces& faces, QWidget* parent) : QAbstractButton(parent), faces_(faces) {
  setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setLatched(bool latched) {
  latched_ = latched;
  update();
}

QSize PictureButton::sizeHint() const { return faces_.normal.isNull() ? QSize(32, 32) : faces_.normal.size(); }

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPixmap& face = showsPressedFace() ? faces_.pressed : faces_.normal;
  painter.drawPixmap(rect(), face);
}

}  // namespace gw::editor
