#include "editor/PaletteView.h"

#include <QMouseEvent>
#include <QPainter>

namespace gw::editor {

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {}

void PaletteView::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PaletteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawImage(0, 0, picture_);
}

void PaletteView::mousePressEvent(QMouseEvent* event) { emit pressed(fromQt(event->button()), event->position()); }

void PaletteView::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace gw::editor
