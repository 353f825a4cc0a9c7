/*
 * Draws the album's cursors, stop button and book background with QPainter at each call; nothing
 * is loaded or cached. The cursors and the button are painted on transparent pictures of their own
 * and returned by value. The book goes onto the caller's painter, whose state is saved first and
 * restored at the end.
 */
#include "album/AlbumPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace gw {

QCursor pageCursor(PageCursor cursor) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(Qt::black);
  switch (cursor) {
    case PageCursor::TurnBack: {
      const QPolygonF arrow{{2, 12}, {14, 2}, {14, 8}, {28, 8}, {28, 16}, {14, 16}, {14, 22}};
      painter.drawPolygon(arrow);
      painter.end();
      // The hot spot is the arrow's tip, so it must move with the polygon's first point. The
      // forward arrow is this one mirrored by x = 30 - x, which puts its tip at 28.
      return QCursor(picture, 2, 12);
    }
    case PageCursor::TurnForward: {
      const QPolygonF arrow{{28, 12}, {16, 2}, {16, 8}, {2, 8}, {2, 16}, {16, 16}, {16, 22}};
      painter.drawPolygon(arrow);
      painter.end();
      return QCursor(picture, 28, 12);
    }
    case PageCursor::NoTurn: break;
  }
  // The sign is drawn twice: the red stroke, 3 wide, over the black one, 5 wide, leaves a black
  // rim of 1 pixel on either side.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 5));
  painter.drawEllipse(QRectF(5, 5, 22, 22));
  painter.drawLine(QPointF(9, 9), QPointF(23, 23));
  painter.setPen(QPen(QColor(200, 0, 0), 3));
  painter.drawEllipse(QRectF(5, 5, 22, 22));
  painter.drawLine(QPointF(9, 9), QPointF(23, 23));
  painter.end();
  return QCursor(picture, 16, 16);
}

QImage stopButtonPicture() {
  QImage picture(24, 24, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees instead of 0 gives the octagon a flat top and flat sides; the first
    // corner lies at about (22.2, 16.2).
    const double angle = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
    octagon << QPointF(12 + 11 * std::cos(angle), 12 + 11 * std::sin(angle));
  }
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(QColor(200, 0, 0));
  painter.drawPolygon(octagon);
  painter.setPen(Qt::white);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(7);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("STOP"));
  return picture;
}

void paintAlbumBook(QPainter& painter, const QRect& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The cover, a little larger than the pages.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(96, 48, 24));
  painter.drawRoundedRect(area, 6, 6);
  const QRect pages = area.adjusted(6, 6, -6, -6);
  const int spine = pages.center().x();
  const QRect left(pages.left(), pages.top(), spine - pages.left(), pages.height());
  // QRect::right() is the last column inside, hence the + 1. For an area 100 wide at x 0 the pages
  // span 6 to 93 and the spine is 49: left covers 6 to 48, right 49 to 93.
  const QRect right(spine, pages.top(), pages.right() - spine + 1, pages.height());
  for (const QRect& page : {left, right}) {
    QLinearGradient shade(page.topLeft(), page.topRight());
    const bool isLeft = page == left;
    // The stops are mirrored so that the dark end of both pages meets at the spine.
    shade.setColorAt(isLeft ? 0.0 : 1.0, QColor(250, 246, 232));
    shade.setColorAt(isLeft ? 0.92 : 0.08, QColor(240, 234, 214));
    shade.setColorAt(isLeft ? 1.0 : 0.0, QColor(200, 192, 170));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(150, 140, 120), 1));
    painter.drawRect(page);
  }
  painter.setPen(QPen(QColor(120, 110, 90), 1));
  painter.drawLine(spine, pages.top(), spine, pages.bottom());
  painter.restore();
}

}  // namespace gw
