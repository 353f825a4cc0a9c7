#include "editor/PictureButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace gw::editor {

PictureButton::PictureButton(const ButtonFaces& faces, QWidget* parent) : QAbstractButton(parent), faces_(faces) {
  setFocusPolicy(Qt::TabFocus);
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
  if (!hasFocus()) return;
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.rect = rect().adjusted(2, 2, -2, -2);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

// Space is the button's own key (a click on its release); Enter clicks too.
void PictureButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace gw::editor
