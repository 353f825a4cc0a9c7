#pragma once
// The album's own small pictures: the cursors of the page labels, the stop
// button and the open book behind the slots.

#include <QCursor>
#include <QImage>
#include <QRect>

#include "album/AlbumView.h"

class QPainter;

namespace gw {

QCursor pageCursor(PageCursor cursor);
QImage stopButtonPicture();
// The album background: two pages of an open book filling the rectangle.
void paintAlbumBook(QPainter& painter, const QRect& area);

}  // namespace gw
