#pragma once
// Putting a window at its stored place, so it opens exactly where it was
// closed. The place is the frame's top-left corner. Before a window maps,
// the window manager's frame is not known and X11 window managers put the
// client area where the frame was meant to go; once the frame is known the
// window is moved back so its frame is at the place. A place where no
// screen shows the title bar is pulled onto a screen first.

#include <QPoint>

class QWidget;

namespace gw {

void placeWindow(QWidget& window, QPoint frameTopLeft);

}  // namespace gw
