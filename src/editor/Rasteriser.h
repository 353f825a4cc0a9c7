#pragma once
// The pixels of the editor's shapes, clipped by the caller: lines with both
// ends, rectangles with both corners, ellipses inscribed in the box of two
// pixels, and the 4-connected flood region of a picture.

#include <QImage>
#include <QPoint>
#include <vector>

namespace gw::editor {

enum class ShapeKind { Line, Box, FilledBox, Ellipse, FilledEllipse };

// Bresenham's line from a to b, both ends included.
std::vector<QPoint> linePixels(QPoint a, QPoint b);
// The outline (or the whole area) of the rectangle with opposite corners a
// and b.
std::vector<QPoint> boxPixels(QPoint a, QPoint b, bool filled);
// The ellipse inscribed in the box with opposite corner pixels a and b:
// empty when both lie in one column, a horizontal line when they lie in
// one row.
std::vector<QPoint> ellipsePixels(QPoint a, QPoint b, bool filled);
std::vector<QPoint> shapePixels(ShapeKind kind, QPoint a, QPoint b);

// The pixels connected to the seed through horizontal and vertical
// neighbours of exactly the seed's colour; a seed outside the picture gives
// none. The result is a width x height map, true for the region.
std::vector<bool> floodRegion(const QImage& picture, QPoint seed);

}  // namespace gw::editor
