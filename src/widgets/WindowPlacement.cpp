#include "widgets/WindowPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "settings/WindowPosition.h"
#include "widgets/FrameKeeper.h"

namespace gw {

namespace {

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

}  // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
  // The window's size counts: lay it out first.
  if (QLayout* layout = window.layout()) layout->activate();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  // The program's caption bar, or the window manager's title, is about a
  // line of text high.
  const int titleHeight = QFontMetrics(window.font()).height() + 6;
  const QSize frameSize = window.size().grownBy(knownFrame(window));
  FrameKeeper::of(window).keepAt(
      settings::reachableWindowPosition(frameTopLeft, frameSize, titleHeight, availableScreenAreas()));
}

QPoint windowFramePosition(const QWidget& window) {
  if (const FrameKeeper* keeper = FrameKeeper::find(window)) return keeper->framePosition();
  return framePositionOf(window.geometry().topLeft(), knownFrame(window));
}

}  // namespace gw
