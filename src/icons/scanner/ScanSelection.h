#pragma once
// Choosing the part of the scan to keep: a rubber band dragged over the
// displayed picture, held within it. Mouse-up turns the band into a
// rectangle of scan pixels. Coordinates are the view's pixels.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace gw {

class ScanSelection {
 public:
  // Where the picture is shown and how large the picture is.
  void setDisplay(const QRect& displayRect, QSize imageSize);
  // Selecting allowed again (after a scan, after "Reselect").
  void restart();

  bool allowed() const { return allowed_; }
  // The band while dragging (nullopt when hidden).
  std::optional<QRect> band() const { return band_; }
  // After a selection: the part of the display that was kept.
  std::optional<QRect> keptArea() const { return kept_; }

  void mouseDown(QPoint point);
  void mouseMove(QPoint point, bool leftButtonDown);
  // The selected rectangle in scan pixels, or nullopt when nothing was taken
  // (not selecting, or an empty rectangle, after which selecting goes on).
  std::optional<QRect> mouseUp();

  // The display rectangle (view pixels) mapped to scan pixels, rounded with
  // halves to even and kept within the picture.
  QRect toImagePixels(const QRect& displayPart) const;

 private:
  QPoint clamped(QPoint point) const;

  QRect display_;
  QSize image_;
  bool allowed_ = false;
  bool held_ = false;
  QPoint start_;
  QPoint end_;  // only moved while dragging
  std::optional<QRect> band_;
  std::optional<QRect> kept_;
};

}  // namespace gw
