#pragma once
// Screens for the capture tests: pictures whose pixels tell where they came
// from, so a captured square can be checked pixel by pixel.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace gw::test {

// Every pixel says its own place (up to 1024 x 1024): red and green are x
// and y modulo 256, blue holds the rest and is never 0, so no pixel is black.
inline QRgb coordinatePixel(int x, int y) { return qRgb(x % 256, y % 256, 1 + x / 256 + 4 * (y / 256)); }

inline QImage coordinateScreen(int width = 240, int height = 200) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, coordinatePixel(x, y));
  return image;
}

// A grey screen with one square of colour blocks: an inner square of `inner`
// half-size filled red around the centre, the ring around it blue.
inline QImage blocksScreen(QPoint centre, int inner, int outer, int width = 300, int height = 240) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(128, 128, 128));
  QPainter painter(&image);
  painter.fillRect(QRect(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer), Qt::blue);
  painter.fillRect(QRect(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), Qt::red);
  return image;
}

}  // namespace gw::test
