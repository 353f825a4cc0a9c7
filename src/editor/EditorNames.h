#pragma once
// Small rules about the edited file's name.

#include <QString>

namespace gw::editor {

// Empty, or ending in "untitled" in any letter case.
inline bool isUntitled(const QString& name) {
  return name.isEmpty() || name.right(8).compare(QLatin1String("untitled"), Qt::CaseInsensitive) == 0;
}

}  // namespace gw::editor
