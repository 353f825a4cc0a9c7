#include "widgets/WindowPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include "settings/WindowPosition.h"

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
  // The program's caption bar, or the window manager's title, is about a
  // line of text high.
  const int titleHeight = QFontMetrics(window.font()).height() + 6;
  // A top-level window's move() places its frame, also one the window
  // manager draws (Qt adds the frame once it is known).
  window.move(settings::reachableWindowPosition(frameTopLeft, window.frameGeometry().size(), titleHeight,
                                                availableScreenAreas()));
}

}  // namespace gw
