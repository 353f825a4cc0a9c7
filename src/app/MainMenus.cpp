/*
 * Creates every menu entry in the constructor and keeps the actions in public members, without
 * attaching any command to them. Two pieces of state are managed here: which filter entry is
 * checked, and whether the two extract entries are enabled. Both change together through
 * showFilter, which the constructor calls last to set the all-files state.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace gw {

namespace {

// Appends to the end of the menu, so the order of calls is the order on screen. An empty shortcut
// leaves the action without a key.
QAction* entry(QMenu* menu, const char* text, const QKeySequence& shortcut = QKeySequence()) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // The File menu also pops up over the album: its keys work everywhere
    // in the main window.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  return action;
}

}  // namespace

MainMenus::MainMenus(QMenuBar& bar) : QObject(&bar) {
  file_ = bar.addMenu(QStringLiteral("&File"));
  copyImage = entry(file_, "&Copy Image", QKeySequence(Qt::CTRL | Qt::Key_C));
  renameImage = entry(file_, "&Rename Image", QKeySequence(Qt::CTRL | Qt::Key_R));
  moveImage = entry(file_, "&Move Image", QKeySequence(Qt::CTRL | Qt::Key_M));
  deleteImage = entry(file_, "Delete Image", QKeySequence(Qt::Key_Delete));
  file_->addSeparator();
  extractAllIcons = entry(file_, "&Extract All Icons");
  extractIconGroup = entry(file_, "Extract Icon &Group");
  file_->addSeparator();
  selectTwainSource = entry(file_, "Select &TWAIN Source");
  file_->addSeparator();
  print = entry(file_, "&Print");
  printSetup = entry(file_, "Print &Setup");
  printSettings = entry(file_, "Print Se&ttings");
  file_->addSeparator();
  exit = entry(file_, "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X));

  options_ = bar.addMenu(QStringLiteral("&Options"));
  filters_ = new QActionGroup(this);
  // Exclusive, so checking one filter entry unchecks the previous one; showFilter relies on this
  // and never unchecks an entry itself.
  filters_->setExclusive(true);
  showIconsOnly = entry(options_, "Show &ICO only");
  showProgramsOnly = entry(options_, "Show &DLL/EXE only");
  showAllFiles = entry(options_, "Show &All Files");
  showOnly = entry(options_, "Show &Only...");
  for (QAction* filter : {showIconsOnly, showProgramsOnly, showAllFiles, showOnly}) {
    filter->setCheckable(true);
    filters_->addAction(filter);
  }
  options_->addSeparator();
  imageBackgroundColor = entry(options_, "Image &Background Color");
  options_->addSeparator();
  openingScreen = entry(options_, "&Opening Screen");
  openingScreen->setCheckable(true);
  options_->addSeparator();
  showToolsTip = entry(options_, "&Show Tools Tip");
  showToolsTip->setCheckable(true);

  help_ = bar.addMenu(QStringLiteral("&Help"));
  contents = entry(help_, "&Contents", QKeySequence(Qt::Key_F1));
  help_->addSeparator();
  about = entry(help_, "A&bout");
  help_->addSeparator();
  otherProducts = entry(help_, "Other Products");

  // Has to follow the creation of the actions, since showFilter dereferences the filter entry and
  // both extract entries.
  showFilter(FilterMode::AllFiles);
}

// The final return covers a value outside the enumeration, so callers never get null once the
// menus are built.
QAction* MainMenus::filterAction(FilterMode mode) const {
  switch (mode) {
    case FilterMode::IconsOnly: return showIconsOnly;
    case FilterMode::ProgramsAndLibraries: return showProgramsOnly;
    case FilterMode::AllFiles: return showAllFiles;
    case FilterMode::ChosenPattern: return showOnly;
  }
  return showAllFiles;
}

void MainMenus::showFilter(FilterMode mode) {
  // setChecked emits toggled but not triggered, so a slot connected to triggered does not run when
  // the filter is set from code.
  filterAction(mode)->setChecked(true);
  extractAllIcons->setEnabled(mode == FilterMode::ProgramsAndLibraries);
  extractIconGroup->setEnabled(mode == FilterMode::ProgramsAndLibraries);
}

}  // namespace gw
