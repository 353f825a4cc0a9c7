#include "widgets/WindowPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "settings/WindowPosition.h"
#include "widgets/FrameKeeper.h"
#include "widgets/GlobalPositions.h"

namespace gw {

namespace {

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

// The program's caption bar, or the window manager's title, is about a
// line of text high.
int titleHeightOf(const QWidget& window) { return QFontMetrics(window.font()).height() + 6; }

// The window's frame size, once laid out.
QSize laidOutFrameSize(QWidget& window) {
  if (QLayout* layout = window.layout()) layout->activate();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  return window.size().grownBy(knownFrame(window));
}

}  // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
  const QSize frameSize = laidOutFrameSize(window);
  FrameKeeper::of(window).keepAt(
      settings::reachableWindowPosition(frameTopLeft, frameSize, titleHeightOf(window), availableScreenAreas()));
}

void keepResizedWindowReachable(QWidget& window) {
  // Where the platform gives no global positions the compositor keeps the
  // window where it is.
  if (!platformGivesGlobalPositions()) return;
  const QPoint place = windowFramePosition(window);
  const QSize frameSize = laidOutFrameSize(window);
  const QPoint kept = settings::resizedWindowPosition(place, frameSize, titleHeightOf(window), availableScreenAreas());
  // Kept even where it stands: the keeper asks for the place with the new
  // size once the window manager has framed the window, so that a resize
  // asked for while it was still mapping the window is not lost (twm).
  FrameKeeper::of(window).keepAt(kept);
}

QPoint windowFramePosition(const QWidget& window) {
  if (const FrameKeeper* keeper = FrameKeeper::find(window)) return keeper->framePosition();
  return framePositionOf(window.geometry().topLeft(), knownFrame(window));
}

}  // namespace gw
