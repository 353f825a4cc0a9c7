#pragma once
// The viewer's picture: paints only the part of the picture that is
// exposed, straight from the image, so that a very large picture costs the
// window no conversion to a pixmap.

#include <QImage>
#include <QLabel>

namespace gw {

class PictureLabel : public QLabel {
 public:
  explicit PictureLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  void setPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace gw
