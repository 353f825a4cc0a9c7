#pragma once
// The eight tools of the editing grid, in toolbar order, with their tips.

#include <QString>

namespace gw::editor {

enum class DrawingTool { Freehand, Line, BoxOutline, BoxFill, CircleOutline, CircleFill, FloodFill, ColorProbe };
inline constexpr int kToolCount = 8;

inline DrawingTool toolOf(int index) {
  return index >= 0 && index < kToolCount ? DrawingTool(index) : DrawingTool::Freehand;
}

// The tools dragged as a shape with a preview (line, boxes, ellipses).
inline bool isShapeTool(DrawingTool tool) { return tool >= DrawingTool::Line && tool <= DrawingTool::CircleFill; }
inline bool isEllipseTool(DrawingTool tool) {
  return tool == DrawingTool::CircleOutline || tool == DrawingTool::CircleFill;
}

QString toolTip(DrawingTool tool);

}  // namespace gw::editor
