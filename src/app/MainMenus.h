#pragma once
// The main window's three menus, "&File", "&Options" and "&Help", built
// into its menu bar. The actions are exposed for the main window to
// connect; the four filter entries form one group with exactly one
// checked.

#include <QObject>

#include "settings/SharedValues.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace gw {

class MainMenus : public QObject {
  Q_OBJECT
 public:
  // The menus are owned by the menu bar.
  explicit MainMenus(QMenuBar& bar);

  QMenu* fileMenu() const { return file_; }
  QMenu* optionsMenu() const { return options_; }
  QMenu* helpMenu() const { return help_; }

  // "&File"
  QAction* copyImage = nullptr;
  QAction* renameImage = nullptr;
  QAction* moveImage = nullptr;
  QAction* deleteImage = nullptr;
  QAction* extractAllIcons = nullptr;
  QAction* extractIconGroup = nullptr;
  QAction* selectTwainSource = nullptr;
  QAction* print = nullptr;
  QAction* printSetup = nullptr;
  QAction* printSettings = nullptr;
  QAction* exit = nullptr;
  // "&Options"
  QAction* showIconsOnly = nullptr;
  QAction* showProgramsOnly = nullptr;
  QAction* showAllFiles = nullptr;
  QAction* showOnly = nullptr;
  QAction* imageBackgroundColor = nullptr;
  QAction* openingScreen = nullptr;
  QAction* showToolsTip = nullptr;
  // "&Help"
  QAction* contents = nullptr;
  QAction* about = nullptr;
  QAction* otherProducts = nullptr;

  // The filter entry of a mode, checked alone; "&Extract All Icons" and
  // "Extract Icon &Group" are enabled only in the programs-and-libraries
  // filter.
  QAction* filterAction(FilterMode mode) const;
  void showFilter(FilterMode mode);

 private:
  QMenu* file_ = nullptr;
  QMenu* options_ = nullptr;
  QMenu* help_ = nullptr;
  QActionGroup* filters_ = nullptr;
};

}  // namespace gw
