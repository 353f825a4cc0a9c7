#pragma once
// One album slot: 36 x 36 pixels, a one-pixel sunken border, the
// background colour, and the thumbnail drawn from the top-left corner
// inside the border.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace gw {

class SlotPicture : public QWidget {
  Q_OBJECT

 public:
  explicit SlotPicture(int slot, QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  void setBackground(const QColor& background);
  const QColor& background() const { return background_; }
  int slot() const { return slot_; }

 signals:
  void pressed(int slot, Qt::MouseButton button, QPoint globalPos);
  void doubleClicked(int slot);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int slot_;
  QImage picture_;
  QColor background_ = Qt::black;
};

}  // namespace gw
