#include "icons/capture/ScreenGrab.h"

#include <QPixmap>
#include <QScreen>

namespace gw {

ScreenGrab grabScreen(QScreen* screen) {
  ScreenGrab grab;
  if (!screen) return grab;
  grab.geometry = screen->geometry();
  QImage image = screen->grabWindow(0).toImage();
  if (image.isNull()) return grab;
  // The capture works in logical pixels, as the pointer does.
  if (image.size() != grab.geometry.size())
    image = image.scaled(grab.geometry.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image.setDevicePixelRatio(1.0);
  grab.image = image.convertToFormat(QImage::Format_RGB32);
  return grab;
}

bool isUsableGrab(const QImage& image) { return !image.isNull() && !image.size().isEmpty(); }

}  // namespace gw
