#pragma once
// The box of the scanner window that shows the scan: the picture in its
// display rectangle, the rubber band while dragging, only the kept area once
// an area was taken; a cross pointer while selecting. Mouse events go to the
// controller's selection.

#include <QWidget>

namespace gw {

class ScannerController;

class ScanView : public QWidget {
  Q_OBJECT
 public:
  explicit ScanView(ScannerController& controller, QWidget* parent = nullptr);

  // The pointer and the picture follow the controller.
  void refresh();

 signals:
  // An area was taken into the preview.
  void areaTaken();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ScannerController& controller_;
};

}  // namespace gw
