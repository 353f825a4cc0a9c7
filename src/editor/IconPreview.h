#pragma once
// A picture shown at its real size on a background colour inside a sunken
// frame: the "Editing" and "Original" previews and the brush colour boxes.
// A click is reported (the "Original" preview restores the original).

#include <QColor>
#include <QFrame>
#include <QImage>

namespace gw::editor {

class IconPreview : public QFrame {
  Q_OBJECT

 public:
  explicit IconPreview(QWidget* parent = nullptr);

  void setBackground(const QColor& color);
  QColor background() const { return background_; }
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor background_ = Qt::white;
  QImage picture_;
};

}  // namespace gw::editor
