/*
 * Builds the menu bar in one pass and hands back a plain struct of pointers to its actions. The
 * menus own the actions and the bar belongs to the window, so copying the struct copies no widget.
 * Nothing is connected or checked here, which leaves the handlers and the initial check marks to
 * the caller.
 */
#include "editor/EditorMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace gw::editor {

namespace {

// The text is read as UTF-8 because the rotation entries carry a degree sign, which a Latin-1
// reading would turn into two characters.
QAction* entry(QMenu* menu, const char* text, const QKeySequence& shortcut = {}, bool checkable = false) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setCheckable(checkable);
  return action;
}

}  // namespace

EditorMenus EditorMenus::build(QWidget* window) {
  EditorMenus m;
  m.bar = new QMenuBar(window);  // owned by the window

  QMenu* file = m.bar->addMenu(QStringLiteral("&File"));
  m.save = entry(file, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  m.saveAs = entry(file, "Save &As...", QKeySequence(Qt::CTRL | Qt::Key_A));
  file->addSeparator();
  m.exit = entry(file, "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X));

  QMenu* image = m.bar->addMenu(QStringLiteral("&Image"));
  m.undo = entry(image, "&Undo", QKeySequence(Qt::ALT | Qt::Key_Backspace));
  image->addSeparator();
  m.copy = entry(image, "&Copy to Clipboard", QKeySequence(Qt::CTRL | Qt::Key_C));
  m.paste = entry(image, "&Paste From Clipboard", QKeySequence(Qt::CTRL | Qt::Key_V));
  image->addSeparator();
  m.verticalFlip = entry(image, "&Vertical Flip");
  m.horizontalFlip = entry(image, "&Horizontal Flip");
  image->addSeparator();
  m.rotate90 = entry(image, "Rotate &90° Clockwise");
  m.rotate180 = entry(image, "Rotate &180° Clockwise");
  m.rotate270 = entry(image, "Rotate &270° Clockwise");
  m.rotateAny = entry(image, "Rotate &Any Angle");

  QMenu* grid = m.bar->addMenu(QStringLiteral("&Grid"));
  // The checkable entries are in no action group, so Qt does not make the line and dotted grids
  // exclude each other; the caller has to set both marks after a choice.
  m.gridOn = entry(grid, "Grid &on", {}, true);
  m.lineGrid = entry(grid, "&Line grid", {}, true);
  m.dottedGrid = entry(grid, "&Dotted grid", {}, true);
  m.gridColor = entry(grid, "Grid &color");

  QMenu* color = m.bar->addMenu(QStringLiteral("&Color"));
  m.opaque = entry(color, "Opaque", {}, true);
  m.transparent = entry(color, "Transparent", {}, true);

  QMenu* options = m.bar->addMenu(QStringLiteral("&Options"));
  m.showToolTips = entry(options, "&Show Tools Tip", {}, true);

  QMenu* help = m.bar->addMenu(QStringLiteral("&Help"));
  m.contents = entry(help, "Cont&ents", QKeySequence(Qt::Key_F1));
  help->addSeparator();
  m.about = entry(help, "&About");
  return m;
}

}  // namespace gw::editor
