#pragma once
// The editor's menu bar: every entry with its access key and shortcut. The
// window connects the actions.

#include <QObject>

class QAction;
class QMenuBar;
class QWidget;

namespace gw::editor {

struct EditorMenus {
  QMenuBar* bar = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* exit = nullptr;
  QAction* undo = nullptr;
  QAction* copy = nullptr;
  QAction* paste = nullptr;
  QAction* verticalFlip = nullptr;
  QAction* horizontalFlip = nullptr;
  QAction* rotate90 = nullptr;
  QAction* rotate180 = nullptr;
  QAction* rotate270 = nullptr;
  QAction* rotateAny = nullptr;
  QAction* gridOn = nullptr;
  QAction* lineGrid = nullptr;
  QAction* dottedGrid = nullptr;
  QAction* gridColor = nullptr;
  QAction* opaque = nullptr;
  QAction* transparent = nullptr;
  QAction* showToolTips = nullptr;
  QAction* contents = nullptr;
  QAction* about = nullptr;

  static EditorMenus build(QWidget* window);
};

}  // namespace gw::editor
