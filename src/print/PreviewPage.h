#pragma once
// The white preview page with the scaled image where it will print. The
// image can be dragged with the left button and dropped elsewhere on the
// page; the drop reports the image's new top-left corner.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace gw {

class PreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPage(QWidget* parent = nullptr);

  void setImage(const QImage& image) {
    image_ = image;
    update();
  }
  void setImageRect(const QRectF& rect) {
    imageRect_ = rect;
    update();
  }
  QRectF imageRect() const { return imageRect_; }
  // A text the page shows in place of the picture (empty: none).
  void setMessage(const QString& text) {
    message_ = text;
    update();
  }
  QString message() const { return message_; }
  void setDithered(bool on) {
    dithered_ = on;
    update();
  }

 signals:
  void dropped(QPointF topLeft);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  QRectF imageRect_;
  QString message_;
  bool dithered_ = false;
  bool dragging_ = false;
  QPointF grab_;    // pointer position inside the image when the drag began
  QPointF dragAt_;  // where the image's corner is while dragging
};

}  // namespace gw
