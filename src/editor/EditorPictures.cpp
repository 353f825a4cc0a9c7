/*
 * Loads the editor's pixmaps from the compiled-in resources, building file names from a base name,
 * and picks the pointer for a tool. The pictures go through one loader, which registers the
 * resource on first use.
 */
#include "editor/EditorPictures.h"

#include <QPoint>

// Q_INIT_RESOURCE must be expanded outside any namespace, so this wrapper sits at global scope.
static void initEditorPictures() { Q_INIT_RESOURCE(EditorPictures); }

namespace gw::editor {

namespace {

QPixmap picture(const QString& file) {
  static const bool loaded = (initEditorPictures(), true);
  (void)loaded;
  return QPixmap(QStringLiteral(":/editor/") + file);
}

QCursor cursorFrom(const QString& name, QPoint hotSpot) {
  const QPixmap pixmap = picture(QStringLiteral("cursor_%1.png").arg(name));
  // A picture that cannot be loaded falls back to the cross, so the tool keeps a visible pointer.
  if (pixmap.isNull()) return QCursor(Qt::CrossCursor);
  return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

ButtonFaces buttonFaces(const QString& name) {
  return {picture(name + QStringLiteral(".png")), picture(name + QStringLiteral("_down.png"))};
}

ButtonFaces toolFaces(DrawingTool tool) {
  // The order must follow the values of DrawingTool, since the tool's number is the index.
  static const char* const names[kToolCount] = {"tool_freehand", "tool_line",       "tool_box",   "tool_boxfill",
                                                "tool_circle",   "tool_circlefill", "tool_flood", "tool_probe"};
  return buttonFaces(QString::fromLatin1(names[int(tool)]));
}

QCursor toolCursor(DrawingTool tool) {
  switch (tool) {
    case DrawingTool::Freehand: return cursorFrom(QStringLiteral("pencil"), {7, 24});
    case DrawingTool::Line: return cursorFrom(QStringLiteral("pen"), {16, 28});
    case DrawingTool::FloodFill: return cursorFrom(QStringLiteral("bucket"), {25, 27});
    case DrawingTool::ColorProbe: return cursorFrom(QStringLiteral("dropper"), {7, 25});
    default: return QCursor(Qt::CrossCursor);
  }
}

}  // namespace gw::editor
