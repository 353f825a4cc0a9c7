#pragma once
// What the screen capture window does, without the window: the pointer and
// the half-size of the frame over a grab of the screen, the keys, the square
// that is taken, the live preview and where the small window sits.
// Coordinates are pixels of the grab (0, 0 = the screen's top-left corner).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "icons/capture/CaptureKeys.h"

namespace gw {

enum class CaptureStep { Continue, Capture, Abandon };

class CaptureSession {
 public:
  static constexpr int kStartHalfSize = 16;
  static constexpr int kSmallestHalfSize = 8;
  static constexpr int kPreviewSize = 32;
  // The small window sits this far above the bottom edge (450 twips).
  static constexpr int kBottomGap = 30;

  // windowAtTopLeft is the Home toggle; it outlives the session. Without a
  // pointer position (a platform that tells it only once the pointer moves
  // over the capture window) the frame starts in the middle of the screen.
  CaptureSession(const QImage& screenGrab, std::optional<QPoint> pointer, bool& windowAtTopLeft);

  QSize screenSize() const { return grab_.size(); }
  QPoint pointer() const { return pointer_; }
  int halfSize() const { return halfSize_; }

  // Follows the pointer; it stays on the screen.
  void movePointer(QPoint position);

  struct KeyEffect {
    CaptureStep step = CaptureStep::Continue;
    bool pointerMoved = false;  // the arrows move the pointer too, where the platform lets them
    bool frameChanged = false;
    bool windowMoved = false;
  };
  KeyEffect pressKey(CaptureKey key);

  // The square taken: 2h x 2h with its top-left corner at (x - h, y - h).
  QRect capturedSquare() const;
  // The one-pixel outline just outside the captured square.
  QRect frameRect() const;
  // The captured square from the grab; parts beyond the screen are black.
  QImage capturedImage() const;
  // The captured square scaled to 32 x 32.
  QImage preview() const;

  // The small window's top-left corner: bottom-right of the screen, or the
  // screen's top-left corner while the Home toggle is set.
  QPoint windowPosition(QSize windowSize) const;

 private:
  QImage grab_;
  QPoint pointer_;
  int halfSize_ = kStartHalfSize;
  bool& windowAtTopLeft_;
};

}  // namespace gw
