#pragma once
// Every window that remembers its place keeps it in "Left" and "Top" of its
// own section, in twips: the top-left corner of the window's frame.

#include <QLatin1String>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace gw::settings {

// The stored position in pixels (absent values give 0, 0).
QPoint readWindowPosition(QLatin1String section);
void writeWindowPosition(QLatin1String section, QPoint pixels);

// How much of the left end of a title bar a screen must show for the
// window to count as reachable: room to grab it and to read where the
// title starts.
inline constexpr int kTitleGripWidth = 100;

// Where a window opens whose frame (frameSize large, its title bar
// titleHeight high at the top) was stored at `stored`: exactly there while
// the screens (their available areas) together show the left end of its
// title bar, also across the boundary of two of them. Otherwise the window is pulled onto the screen it overlaps
// most (the nearest one when it overlaps none): wholly onto it when it
// fits, else with its top-left corner at the screen's.
QPoint reachableWindowPosition(QPoint stored, QSize frameSize, int titleHeight, const QList<QRect>& screens);

// Where a window stays that is given a new frame size where it stands (the
// user may have put it there): at its place while any screen still shows
// some of its title bar; otherwise brought back as reachableWindowPosition
// does.
QPoint resizedWindowPosition(QPoint place, QSize frameSize, int titleHeight, const QList<QRect>& screens);

}  // namespace gw::settings
