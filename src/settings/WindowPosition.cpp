/*
 * Converts window positions between stored twips and pixels, and decides where a frame may open or
 * stay on the given screens. resizedWindowPosition() is the lenient test, satisfied by any visible
 * part of the title bar; when that fails it falls back on reachableWindowPosition(), which wants
 * the whole left grip shown and otherwise picks one screen and clamps the frame to it.
 */
#include "settings/WindowPosition.h"

#include <QRegion>
#include <algorithm>

#include "platform/Twips.h"
#include "settings/Settings.h"

namespace gw::settings {

namespace {

qint64 overlapArea(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// How far apart two rectangles are (0 when they touch or overlap).
qint64 gapBetween(const QRect& a, const QRect& b) {
  const qint64 dx = std::max({qint64(0), qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
  const qint64 dy = std::max({qint64(0), qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
  return dx + dy;
}

// Whether the screens together show all of the area, also where it spans
// two of them.
bool showsWhole(const QList<QRect>& screens, const QRect& area) {
  QRegion shown;
  for (const QRect& screen : screens) shown += screen;
  return QRegion(area).subtracted(shown).isEmpty();
}

}  // namespace

QPoint readWindowPosition(QLatin1String section) {
  return {twipsToPixels(readInteger({section, Left})), twipsToPixels(readInteger({section, Top}))};
}

void writeWindowPosition(QLatin1String section, QPoint pixels) {
  write({section, Left}, pixelsToTwips(pixels.x()));
  write({section, Top}, pixelsToTwips(pixels.y()));
}

QPoint reachableWindowPosition(QPoint stored, QSize frameSize, int titleHeight, const QList<QRect>& screens) {
  const QRect frame(stored, frameSize.expandedTo(QSize(1, 1)));
  // The grip is never wider than the frame and at least one pixel each way, so an empty size still
  // leaves something to test.
  const QRect grip(stored, QSize(std::clamp(frame.width(), 1, kTitleGripWidth), std::max(titleHeight, 1)));
  if (screens.isEmpty() || showsWhole(screens, grip)) return stored;

  // The gap decides only between equal overlaps, such as 0 and 0; on a full tie the earlier screen
  // in the list is taken.
  const QRect target = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
    const qint64 overlapA = overlapArea(a, frame), overlapB = overlapArea(b, frame);
    if (overlapA != overlapB) return overlapA > overlapB;
    return gapBetween(a, frame) < gapBetween(b, frame);
  });
  // On a screen spanning x 0 to 1919, an 800 wide frame stored at 1500 moves to 1120. For a 2000
  // wide frame the upper limit would be -80; the max lifts it to 0, since std::clamp needs its
  // limits in order.
  const int x = std::clamp(stored.x(), target.left(), std::max(target.left(), target.right() + 1 - frame.width()));
  const int y = std::clamp(stored.y(), target.top(), std::max(target.top(), target.bottom() + 1 - frame.height()));
  return {x, y};
}

QPoint resizedWindowPosition(QPoint place, QSize frameSize, int titleHeight, const QList<QRect>& screens) {
  const QRect titleBar(place, QSize(std::max(frameSize.width(), 1), std::max(titleHeight, 1)));
  const bool titleShows =
      std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) { return screen.intersects(titleBar); });
  return screens.isEmpty() || titleShows ? place : reachableWindowPosition(place, frameSize, titleHeight, screens);
}

}  // namespace gw::settings
