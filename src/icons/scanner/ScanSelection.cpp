#include "icons/scanner/ScanSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gw {

namespace {

// Halves to the even neighbour.
int roundEven(double value) { return int(std::nearbyint(value)); }

QRect between(QPoint a, QPoint b) {
  return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

}  // namespace

void ScanSelection::setDisplay(const QRect& displayRect, QSize imageSize) {
  display_ = displayRect;
  image_ = imageSize;
}

void ScanSelection::restart() {
  allowed_ = true;
  held_ = false;
  band_.reset();
  kept_.reset();
}

QPoint ScanSelection::clamped(QPoint point) const {
  return QPoint(std::clamp(point.x(), display_.left(), display_.left() + display_.width()),
                std::clamp(point.y(), display_.top(), display_.top() + display_.height()));
}

void ScanSelection::mouseDown(QPoint point) {
  if (!allowed_) return;
  start_ = clamped(point);
  band_.reset();
  held_ = true;
}

void ScanSelection::mouseMove(QPoint point, bool leftButtonDown) {
  if (!allowed_ || !held_ || !leftButtonDown) return;
  end_ = clamped(point);
  band_ = between(start_, end_);
}

std::optional<QRect> ScanSelection::mouseUp() {
  if (!allowed_ || !held_) return std::nullopt;
  held_ = false;
  band_.reset();
  const QRect clip = between(start_, clamped(end_));
  const QRect pixels = toImagePixels(clip);
  if (clip.isEmpty() || pixels.isEmpty()) return std::nullopt;
  kept_ = clip;
  allowed_ = false;
  return pixels;
}

QRect ScanSelection::toImagePixels(const QRect& part) const {
  if (display_.isEmpty() || image_.isEmpty()) return QRect();
  const double sx = double(image_.width()) / display_.width();
  const double sy = double(image_.height()) / display_.height();
  const int left = roundEven((part.left() - display_.left()) * sx);
  const int top = roundEven((part.top() - display_.top()) * sy);
  const int width = std::max(1, roundEven(sx * part.width()));
  const int height = std::max(1, roundEven(sy * part.height()));
  if (part.width() <= 0 || part.height() <= 0) return QRect();
  return QRect(left, top, width, height).intersected(QRect(QPoint(0, 0), image_));
}

}  // namespace gw
