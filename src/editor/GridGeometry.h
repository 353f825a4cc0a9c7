#pragma once
// The editing grid: 320 x 320 units, each icon pixel a cell of 10 x 10
// units. A mouse position in units is rounded to the nearest unit (halves
// to even) and divided by 10 with the remainder dropped toward zero, so
// -9.5 < X < 9.5 is column 0 and X = 320 is column 32.

#include <QPoint>
#include <QPointF>
#include <QtGlobal>
#include <cmath>

namespace gw::editor {

inline constexpr int kCellUnits = 10;
inline constexpr int kGridUnits = 320;

// Nearest whole unit, halves to the even neighbour, kept in 16 bits.
inline int roundUnit(double unit) {
  if (std::isnan(unit)) return 0;
  return int(qBound(-32768.0, std::nearbyint(unit), 32767.0));
}

inline int cellOf(double unit) { return roundUnit(unit) / kCellUnits; }
inline QPoint cellOf(const QPointF& unit) { return {cellOf(unit.x()), cellOf(unit.y())}; }

// The unit at the centre of a cell, where shapes are anchored.
inline int cellCentre(int cell) { return kCellUnits * cell + kCellUnits / 2; }
inline QPoint cellCentre(const QPoint& cell) { return {cellCentre(cell.x()), cellCentre(cell.y())}; }

// A unit position back to its pixel: divided by 10, remainder dropped
// toward zero (the centre of cell -1, unit -5, is pixel 0).
inline QPoint pixelOfUnit(const QPoint& unit) { return {unit.x() / kCellUnits, unit.y() / kCellUnits}; }

}  // namespace gw::editor
