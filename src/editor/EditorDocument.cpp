/*
 * Undo recomposes the icon from the restored planes, while adopt composes first and then copies
 * that result back into the planes.
 */
#include "editor/EditorDocument.h"

namespace gw::editor {

EditorDocument::EditorDocument(QRgb windowColor)
    : windowColor_(windowColor | 0xFF000000),
      planes_(IconPlanes::blank()),
      icon_(IconPlanes::blank()),
      undo_(IconPlanes::blank()) {}

void EditorDocument::undo() {
  planes_ = undo_;
  updateIcon();
}

void EditorDocument::adopt(const IconPlanes& planes) {
  icon_ = planes.composed();
  extractPlanes();
}

}  // namespace gw::editor
