#pragma once
// The eight tools of the editing grid, in toolbar order, with their tips.

#include <QString>

#include "settings/SharedValues.h"

namespace gw::editor {

// DrawingTool itself lives with the shared values, which keep the selected
// tool for the whole run.
inline constexpr int kToolCount = 8;

// The tools dragged as a shape with a preview (line, boxes, ellipses).
inline bool isShapeTool(DrawingTool tool) { return tool >= DrawingTool::Line && tool <= DrawingTool::CircleFill; }
inline bool isEllipseTool(DrawingTool tool) {
  return tool == DrawingTool::CircleOutline || tool == DrawingTool::CircleFill;
}

QString toolTip(DrawingTool tool);

}  // namespace gw::editor
