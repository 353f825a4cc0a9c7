#pragma once
// Putting a window at its stored place, the top-left corner of its frame,
// so it opens exactly where it was closed; a place where no screen shows
// the window's title bar is pulled onto a screen first.

#include <QPoint>

class QWidget;

namespace gw {

void placeWindow(QWidget& window, QPoint frameTopLeft);

}  // namespace gw
