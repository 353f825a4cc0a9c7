#pragma once
// Putting a window at its stored place, the top-left corner of its frame,
// so it opens exactly where it was closed; a place where the screens do
// not show the window's title bar is pulled onto a screen first. The frame
// is placed and read the same way whether the window manager has framed
// the window yet or not (see FrameKeeper).

#include <QMargins>
#include <QPoint>

class QWidget;

namespace gw {

void placeWindow(QWidget& window, QPoint frameTopLeft);

// After a resize, leaves the window where it stands (the user may have
// moved it there) unless the screens show none of its title bar any more:
// then it is pulled back as placeWindow pulls a stored place.
void keepResizedWindowReachable(QWidget& window);

// The top-left corner of the window's frame.
QPoint windowFramePosition(const QWidget& window);

// Where the inner area goes for the frame to stand at frameTopLeft, and
// back, given the frame around it.
inline QPoint innerPositionFor(QPoint frameTopLeft, const QMargins& frame) {
  return frameTopLeft + QPoint(frame.left(), frame.top());
}
inline QPoint framePositionOf(QPoint innerTopLeft, const QMargins& frame) {
  return innerTopLeft - QPoint(frame.left(), frame.top());
}

}  // namespace gw
