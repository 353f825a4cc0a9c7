#pragma once
// Where one screen lies in the portal's picture of the whole desktop. The
// picture starts at the desktop's top-left corner and has the screens'
// device pixels: the screen's place on the desktop times its device pixel
// ratio. A picture too small for that ratio (a desktop that hands out
// logical pixels) is measured by its own width instead. Empty when the
// screen is not in the picture.

#include <QRect>
#include <QSize>

namespace gw {

QRect portalCrop(const QRect& screenGeometry, const QRect& desktopGeometry, double devicePixelRatio,
                 const QSize& pictureSize);

}  // namespace gw
