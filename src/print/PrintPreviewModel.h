#pragma once
// The boxes of the print preview and what their changes do: Left and Top
// (stored, never below 0), Width and Height (partners while the aspect
// ratio is kept), the spin step, the spin buttons and the drop of the image
// on the page. Every box text is a change the window mirrors; a write of a
// text the box already holds changes nothing.

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

namespace gw {

class Desktop;

enum class PreviewBox { Left, Top, Width, Height, Increment };

class PrintPreviewModel {
 public:
  explicit PrintPreviewModel(Desktop& desktop) : desktop_(desktop) {}

  // Loading: disarms, reads the stored position, options and step, takes
  // the image's size as the printed size, then arms again.
  void load(QSize imageSize, double scale);
  void disarm() { armed_ = false; }
  bool armed() const { return armed_; }

  QString text(PreviewBox box) const { return texts_[size_t(box)]; }
  // A change of a box's text, typed or written by the program.
  void setText(PreviewBox box, const QString& text);
  void spinUp(PreviewBox box);
  void spinDown(PreviewBox box);
  // The preview image was dropped with its top-left corner there (preview
  // pixels).
  void dropAt(QPointF topLeft);

  bool keepRatio() const { return keepRatio_; }
  bool dithered() const { return dithered_; }
  void setKeepRatio(bool on);
  void setDithered(bool on);
  qint16 increment() const { return increment_; }

  double scale() const { return scale_; }
  // Where the image prints, in printer dots, and where the preview shows it.
  QRectF printRect() const;
  QRectF previewRect() const;

  // The window follows the boxes and the preview through these.
  std::function<void(PreviewBox, const QString&)> textChanged;
  std::function<void()> previewChanged;

 private:
  double value(PreviewBox box) const;
  void write(PreviewBox box, const QString& text);
  void changed(PreviewBox box);
  void positionChanged(PreviewBox box);
  void sizeChanged(PreviewBox box);
  // The partner of Width or Height with keep ratio on.
  void matchPartner(PreviewBox box, double newValue);
  void spinSize(PreviewBox box, bool up);
  void updatePreview();

  Desktop& desktop_;
  std::array<QString, 5> texts_;
  bool armed_ = false;
  bool loading_ = false;
  // Set while a handler writes the partner box, so the partner does not
  // write back into the box being typed in.
  bool partnerWrite_ = false;
  bool keepRatio_ = false;
  bool dithered_ = false;
  qint16 increment_ = 0;
  float ratio_ = 1.0f;  // image width / height, single precision
  double scale_ = 0;
};

// Up to 15 significant digits.
QString previewNumberText(double value);

}  // namespace gw
