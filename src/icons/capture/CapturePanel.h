#pragma once
// The small "Screen Capture" window inside the capture overlay: the live
// 32 x 32 preview on its decorative frame and the key legend, on dark blue.

#include <QImage>
#include <QWidget>

namespace gw {

class CapturePanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 265;
  static constexpr int kHeight = 150;
  // Where the preview sits inside the panel.
  static constexpr int kPreviewLeft = 29;
  static constexpr int kPreviewTop = 59;

  explicit CapturePanel(QWidget* parent = nullptr);

  void setPreview(const QImage& preview);
  const QImage& preview() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage preview_;
};

}  // namespace gw
