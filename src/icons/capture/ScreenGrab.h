#pragma once
// Reading the screen for the capture window. Sessions that do not let a
// program read the screen (Wayland) hand back no picture; such a grab is
// refused rather than shown. A picture that came back is what the screen
// shows, however dark: a black desktop is a readable one.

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

// False when the grab failed (no picture came back).
bool isUsableGrab(const QImage& image);

}  // namespace gw
