/*
 * Maps each drawing tool to the fixed English text of its tip.
 */
#include "editor/DrawingTool.h"

namespace gw::editor {

QString toolTip(DrawingTool tool) {
  switch (tool) {
    case DrawingTool::Freehand: return QStringLiteral("Freehand drawing");
    case DrawingTool::Line: return QStringLiteral("Line drawing");
    case DrawingTool::BoxOutline: return QStringLiteral("Box outline");
    case DrawingTool::BoxFill: return QStringLiteral("Box fill");
    case DrawingTool::CircleOutline: return QStringLiteral("Circle outline");
    case DrawingTool::CircleFill: return QStringLiteral("Circle fill");
    case DrawingTool::FloodFill: return QStringLiteral("Flood fill");
    case DrawingTool::ColorProbe: return QStringLiteral("Color probe");
  }
  // The switch has no default, so compilers can warn about an unhandled tool; a value outside the
  // enumeration gets a null string.
  return {};
}

}  // namespace gw::editor
