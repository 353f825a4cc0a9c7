/*
 * Finds a screen's pixels in a picture of the whole desktop: the screen's rectangle is shifted to
 * the desktop's origin, scaled, and clipped to the picture.
 */
#include "icons/capture/PortalCrop.h"

#include <cmath>

namespace gw {

namespace {

QRect scaled(const QRect& rect, double ratio) {
  // Edges are rounded rather than widths, so neighbouring screens meet exactly: at ratio 1.25 an
  // edge at 1366 becomes 1708 for both. The + 1 and - 1 are there because QRect's right and bottom
  // name the last pixel inside.
  const auto edge = [ratio](int value) { return static_cast<int>(std::lround(value * ratio)); };
  return QRect(QPoint(edge(rect.left()), edge(rect.top())),
               QPoint(edge(rect.right() + 1) - 1, edge(rect.bottom() + 1) - 1));
}

}  // namespace

QRect portalCrop(const QRect& screenGeometry, const QRect& desktopGeometry, double devicePixelRatio,
                 const QSize& pictureSize) {
  if (screenGeometry.isEmpty() || desktopGeometry.isEmpty() || pictureSize.isEmpty()) return QRect();
  double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  // For a desktop 1920 wide at ratio 2, 3840 pixels are expected; a picture only 1920 wide gives
  // ratio 1.
  if (pictureSize.width() < std::lround(desktopGeometry.width() * ratio))
    ratio = static_cast<double>(pictureSize.width()) / desktopGeometry.width();
  const QRect onDesktop = screenGeometry.translated(-desktopGeometry.topLeft());
  return scaled(onDesktop, ratio).intersected(QRect(QPoint(0, 0), pictureSize));
}

}  // namespace gw
