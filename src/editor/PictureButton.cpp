/*
 * Chooses one of two faces at each repaint from the latch and the held-down state, and makes Enter
 * click like Space; latching changes only the look and emits no click.
 */
#include "editor/PictureButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "widgets/KeyboardFocus.h"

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
  // The face is stretched over the whole widget, so any size other than the picture's own scales
  // it.
  painter.drawPixmap(rect(), face);
  if (hasFocus()) paintFocusFrame(painter, *this, rect().adjusted(2, 2, -2, -2));
}

// Space is the button's own key (a click on its release); Enter clicks too.
void PictureButton::keyPressEvent(QKeyEvent* event) {
  if (isEnterKey(*event)) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace gw::editor
