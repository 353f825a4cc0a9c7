#pragma once
// The editor's own pictures: the normal and pressed faces of its toolbar
// and picture buttons, and the pointers of the freehand, line, flood fill
// and colour probe tools.

#include <QCursor>
#include <QPixmap>
#include <QString>

#include "editor/DrawingTool.h"

namespace gw::editor {

struct ButtonFaces {
  QPixmap normal;
  QPixmap pressed;
};

// By base name ("tool_line", "undo", "shift_left", ...).
ButtonFaces buttonFaces(const QString& name);
ButtonFaces toolFaces(DrawingTool tool);
// The grid's pointer while a tool is selected.
QCursor toolCursor(DrawingTool tool);

}  // namespace gw::editor
