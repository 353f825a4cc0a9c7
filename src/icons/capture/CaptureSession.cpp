/*
 * Holds the state of one capture, a pointer and a half-size over an RGB32 form of the grab, and
 * works out the rest on demand. movePointer and pressKey change that state; the outline, the
 * captured image and the preview all derive from capturedSquare, so they agree with each other.
 * The corner flag is a reference to the caller's bool, so a toggle is seen outside the session.
 */
#include "icons/capture/CaptureSession.h"

#include <algorithm>

namespace gw {

CaptureSession::CaptureSession(const QImage& screenGrab, std::optional<QPoint> pointer, bool& windowAtTopLeft)
    : grab_(screenGrab.convertToFormat(QImage::Format_RGB32)), windowAtTopLeft_(windowAtTopLeft) {
  movePointer(pointer.value_or(QPoint(grab_.width() / 2, grab_.height() / 2)));
}

void CaptureSession::movePointer(QPoint position) {
  // For an empty grab the width is 0 and the limit would be -1; std::clamp requires its upper
  // bound not to lie below the lower one.
  const int right = std::max(0, grab_.width() - 1);
  const int bottom = std::max(0, grab_.height() - 1);
  pointer_ = QPoint(std::clamp(position.x(), 0, right), std::clamp(position.y(), 0, bottom));
}

CaptureSession::KeyEffect CaptureSession::pressKey(CaptureKey key) {
  KeyEffect effect;
  // The flags are set even when the clamp leaves the pointer where it was at a screen edge.
  const auto movePointerBy = [&](int dx, int dy) {
    movePointer(pointer_ + QPoint(dx, dy));
    effect.pointerMoved = true;
    effect.frameChanged = true;
  };
  switch (key) {
    case CaptureKey::Capture: effect.step = CaptureStep::Capture; break;
    case CaptureKey::Abandon: effect.step = CaptureStep::Abandon; break;
    case CaptureKey::Grow:
      ++halfSize_;
      effect.frameChanged = true;
      break;
    case CaptureKey::Shrink:
      // The smallest half-size, 8, gives a 16 x 16 square.
      halfSize_ = std::max(kSmallestHalfSize, halfSize_ - 1);
      effect.frameChanged = true;
      break;
    case CaptureKey::ToggleCorner:
      windowAtTopLeft_ = !windowAtTopLeft_;
      effect.windowMoved = true;
      break;
    case CaptureKey::Left: movePointerBy(-1, 0); break;
    case CaptureKey::Right: movePointerBy(1, 0); break;
    case CaptureKey::Up: movePointerBy(0, -1); break;
    case CaptureKey::Down: movePointerBy(0, 1); break;
    case CaptureKey::None: break;
  }
  return effect;
}

QRect CaptureSession::capturedSquare() const {
  // With the pointer at (100, 50) and half-size 16 the square starts at (84, 34) and its last
  // pixel is (115, 65).
  return QRect(pointer_.x() - halfSize_, pointer_.y() - halfSize_, 2 * halfSize_, 2 * halfSize_);
}

QRect CaptureSession::frameRect() const { return capturedSquare().adjusted(-1, -1, 1, 1); }

QImage CaptureSession::capturedImage() const {
  // QImage::copy fills the parts outside the grab with 0, black in RGB32.
  return grab_.copy(capturedSquare());
}

QImage CaptureSession::preview() const {
  // At the starting half-size of 16 the square is already 32 x 32; other sizes are smoothed up or
  // down.
  return capturedImage().scaled(kPreviewSize, kPreviewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPoint CaptureSession::windowPosition(QSize windowSize) const {
  if (windowAtTopLeft_) return QPoint(0, 0);
  // On a 1920 x 1080 grab a 265 x 150 window goes to (1655, 900).
  return QPoint(grab_.width() - windowSize.width(), grab_.height() - windowSize.height() - kBottomGap);
}

}  // namespace gw
