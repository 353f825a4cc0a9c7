#include "editor/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gw::editor {

namespace {

struct Bounds {
  int left, top, right, bottom;
  Bounds(QPoint a, QPoint b)
      : left(std::min(a.x(), b.x())),
        top(std::min(a.y(), b.y())),
        right(std::max(a.x(), b.x())),
        bottom(std::max(a.y(), b.y())) {}
};

// Shapes are drawn on a 32 x 32 icon; a drag can end a little outside it,
// never far, but the box is bounded so nothing can make it huge.
constexpr int kLimit = 4096;

QPoint bounded(QPoint p) { return {std::clamp(p.x(), -kLimit, kLimit), std::clamp(p.y(), -kLimit, kLimit)}; }

}  // namespace

std::vector<QPoint> linePixels(QPoint a, QPoint b) {
  a = bounded(a);
  b = bounded(b);
  std::vector<QPoint> pixels;
  const int dx = std::abs(b.x() - a.x());
  const int dy = -std::abs(b.y() - a.y());
  const int sx = a.x() < b.x() ? 1 : -1;
  const int sy = a.y() < b.y() ? 1 : -1;
  int error = dx + dy;
  QPoint p = a;
  while (true) {
    pixels.push_back(p);
    if (p == b) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.rx() += sx;
    }
    if (twice <= dx) {
      error += dx;
      p.ry() += sy;
    }
  }
  return pixels;
}

std::vector<QPoint> boxPixels(QPoint a, QPoint b, bool filled) {
  const Bounds box(bounded(a), bounded(b));
  std::vector<QPoint> pixels;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      if (filled || y == box.top || y == box.bottom || x == box.left || x == box.right) pixels.emplace_back(x, y);
  return pixels;
}

std::vector<QPoint> ellipsePixels(QPoint a, QPoint b, bool filled) {
  const Bounds box(bounded(a), bounded(b));
  if (box.left == box.right) return {};
  // Each pixel covers a unit square, so the box of the two corner pixels is
  // (width + 1) x (height + 1) and its inscribed ellipse takes the pixels
  // whose centres lie inside.
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double rx = (box.right - box.left + 1) / 2.0;
  const double ry = (box.bottom - box.top + 1) / 2.0;
  // The pixels of the box's sides on its middle row or column are where the
  // ellipse touches the box; a flat ellipse of two rows (or a thin one of two
  // columns) has no pixel centre inside there, so they are taken as well.
  auto insideEllipse = [&](int x, int y) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    if ((x == box.left || x == box.right) && std::abs(y - cy) <= 0.5) return true;
    if ((y == box.top || y == box.bottom) && std::abs(x - cx) <= 0.5) return true;
    const double u = (x - cx) / rx;
    const double v = (y - cy) / ry;
    return u * u + v * v <= 1.0 + 1e-9;
  };
  std::vector<QPoint> pixels;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      if (!insideEllipse(x, y)) continue;
      const bool edge =
          !insideEllipse(x - 1, y) || !insideEllipse(x + 1, y) || !insideEllipse(x, y - 1) || !insideEllipse(x, y + 1);
      if (filled || edge) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

std::vector<QPoint> shapePixels(ShapeKind kind, QPoint a, QPoint b) {
  switch (kind) {
    case ShapeKind::Line: return linePixels(a, b);
    case ShapeKind::Box: return boxPixels(a, b, false);
    case ShapeKind::FilledBox: return boxPixels(a, b, true);
    case ShapeKind::Ellipse: return ellipsePixels(a, b, false);
    case ShapeKind::FilledEllipse: return ellipsePixels(a, b, true);
  }
  return {};
}

std::vector<bool> floodRegion(const QImage& picture, QPoint seed) {
  const int width = picture.width();
  const int height = picture.height();
  std::vector<bool> region(size_t(width) * size_t(height), false);
  if (!picture.rect().contains(seed)) return region;
  const QRgb target = picture.pixel(seed);
  std::vector<QPoint> pending{seed};
  region[size_t(seed.y()) * width + seed.x()] = true;
  while (!pending.empty()) {
    const QPoint p = pending.back();
    pending.pop_back();
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
      const QPoint n = p + step;
      if (n.x() < 0 || n.y() < 0 || n.x() >= width || n.y() >= height) continue;
      const size_t index = size_t(n.y()) * width + n.x();
      if (region[index] || picture.pixel(n) != target) continue;
      region[index] = true;
      pending.push_back(n);
    }
  }
  return region;
}

}  // namespace gw::editor
