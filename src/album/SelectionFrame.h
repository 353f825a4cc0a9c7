#pragma once
// The selection frame: a red rounded rectangle, 2 pixels wide, 42 x 42
// pixels, drawn over the album without taking the mouse.

#include <QWidget>

namespace gw {

class SelectionFrame : public QWidget {
 public:
  explicit SelectionFrame(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gw
