#pragma once
// Reading the screen for the capture window. Sessions that do not let a
// program read the screen (Wayland, the offscreen platform) hand back a null
// or all-black picture; such a grab is refused rather than shown.

#include <QImage>
#include <QRect>

class QScreen;

namespace gw {

struct ScreenGrab {
  QImage image;    // logical pixels, the size of geometry
  QRect geometry;  // where the screen lies on the desktop
};

// A picture of the whole screen; image is null when it cannot be read.
ScreenGrab grabScreen(QScreen* screen);

// False for a null picture or one whose every pixel is black.
bool isUsableGrab(const QImage& image);

}  // namespace gw
