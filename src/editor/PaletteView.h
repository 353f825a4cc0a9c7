#pragma once
// The palette on screen: paints the palette picture and reports its mouse
// presses (in palette pixels) and double-clicks.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "editor/MouseButton.h"

namespace gw::editor {

class PaletteView : public QWidget {
  Q_OBJECT

 public:
  explicit PaletteView(QWidget* parent = nullptr);
  void setPicture(const QImage& picture);

 signals:
  void pressed(gw::editor::MouseButton button, QPointF at);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace gw::editor
