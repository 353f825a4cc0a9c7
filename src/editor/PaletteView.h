#pragma once
// The palette on screen: paints the palette picture and reports its mouse
// presses (in palette pixels) and double-clicks. Reached by Tab, it keeps a
// keyboard box (a focus frame shows it while the keyboard is here): the
// arrows move it, Space or Enter picks it as a left click does, with Shift
// as a right click, and F2 redefines it as a double-click does.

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
  // The box the keyboard is on (the last palette box when the editor opens).
  void setKeyboardBox(int box);
  int keyboardBox() const { return keyboardBox_; }

 signals:
  void pressed(gw::editor::MouseButton button, QPointF at);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A key for the palette; false for any other.
  bool handleKey(const QKeyEvent& event);

  QImage picture_;
  int keyboardBox_ = 0;
};

}  // namespace gw::editor
