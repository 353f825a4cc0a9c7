/*
 * A fixed-size overlay that paints only a red outline and lets the mouse through.
 */
#include "album/SelectionFrame.h"

#include <QPainter>

namespace gw {

SelectionFrame::SelectionFrame(QWidget* parent) : QWidget(parent) {
  setFixedSize(42, 42);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void SelectionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::red, 2));
  painter.setBrush(Qt::NoBrush);
  // The pen reaches one pixel to either side of this path, so the outline just fits the 42 pixels.
  painter.drawRoundedRect(QRectF(1, 1, 40, 40), 6, 6);
}

}  // namespace gw
