#include "icons/scanner/ScanView.h"

#include <QMouseEvent>
#include <QPainter>

#include "icons/scanner/ScannerController.h"

namespace gw {

ScanView::ScanView(ScannerController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
  setFixedSize(ScannerController::kBoxSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  refresh();
}

void ScanView::refresh() {
  setCursor(controller_.selection().allowed() ? Qt::CrossCursor : Qt::ArrowCursor);
  update();
}

void ScanView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QImage& scan = controller_.wholeScan();
  if (scan.isNull()) return;

  const std::optional<QRect> kept = controller_.selection().keptArea();
  if (kept) painter.setClipRect(*kept);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(controller_.displayRect(), scan);
  painter.setClipping(false);

  if (const std::optional<QRect> band = controller_.selection().band()) {
    // A dotted outline that shows on light and dark pictures alike.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(band->adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(band->adjusted(0, 0, -1, -1));
  }
}

void ScanView::mousePressEvent(QMouseEvent* event) {
  controller_.selection().mouseDown(event->position().toPoint());
  update();
}

void ScanView::mouseMoveEvent(QMouseEvent* event) {
  controller_.selection().mouseMove(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
  update();
}

void ScanView::mouseReleaseEvent(QMouseEvent*) {
  const bool taken = controller_.finishSelection();
  refresh();
  if (taken) emit areaTaken();
}

}  // namespace gw
