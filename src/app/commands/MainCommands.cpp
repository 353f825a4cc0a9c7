/*
 * Builds the command objects and routes menu entries, toolbar clicks and album signals to them.
 * The constructor makes the objects in order of dependency, then connects the toolbar and menus;
 * bindAlbum() adds the album's side in a separate step. The commands share the context and the
 * album actions, and the toolbar commands also work on the same trash can, extraction, help and
 * tip objects as the menus. The picture viewer and the help window are made only when first asked
 * for.
 */
#include "app/commands/MainCommands.h"

#include <QAction>
#include <QMenu>

#include "album/AlbumController.h"
#include "album/fileops/FileOperations.h"
#include "album/trash/TrashCan.h"
#include "app/HelpWindow.h"
#include "app/MainMenus.h"
#include "app/MainToolbar.h"
#include "app/commands/ExtractionCommands.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/IconGroupCommand.h"
#include "app/commands/OptionsCommands.h"
#include "app/commands/ToolbarCommands.h"
#include "viewers/BackgroundColor.h"
#include "viewers/FullPictureViewer.h"

namespace gw {

MainCommands::MainCommands(AppContext& context, AlbumActions actions, WindowHooks hooks, MainMenus& menus,
                           MainToolbar& toolbar, TipWindow tipWindow, QWidget* window)
    : context_(context), menus_(menus), actions_(std::move(actions)), hooks_(std::move(hooks)), window_(window) {
  // The built-in viewer fills an unset hook here, before hooks_ is handed to the toolbar commands
  // below, so they receive it already set.
  if (!hooks_.openViewer) hooks_.openViewer = [this](const QString& path, bool modal) { showPicture(path, modal); };

  fileOperations_ = std::make_unique<FileOperations>(context_, actions_);
  trash_ = std::make_unique<TrashCan>(context_, actions_, window_);
  extraction_ = std::make_unique<ExtractionCommands>(context_, actions_);
  iconGroup_ = std::make_unique<IconGroupCommand>(context_, actions_);
  help_ = std::make_unique<HelpCommands>(context_);
  // The lambda calls helpWindow() only when help is shown, so no help window is built during
  // construction.
  help_->setHelpViewer([this](const QString& helpFile) { helpWindow().showContents(helpFile); });
  // The tip timer has to exist before the option and toolbar commands, since both are given its
  // pointer.
  tips_ = std::make_unique<TipTimer>(toolbar, std::move(tipWindow));
  options_ = std::make_unique<OptionsCommands>(context_, tips_.get(), menus.openingScreen, menus.showToolsTip);
  toolbarCommands_ =
      std::make_unique<ToolbarCommands>(context_, actions_, hooks_, *trash_, *extraction_, *help_, tips_.get());

  connect(&toolbar, &MainToolbar::clicked, this, [this](ToolbarButton button) { toolbarCommands_->click(button); });
  connect(&toolbar, &MainToolbar::doubleClicked, this,
          [this](ToolbarButton button) { toolbarCommands_->doubleClick(button); });
  connect(trash_.get(), &TrashCan::fullChanged, &toolbar, &MainToolbar::setTrashFull);
  connectMenus(menus);
  options_->showCurrentValues();
}

// Defined here, where the command classes are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete one. Members go in reverse order of declaration, so the
// toolbar and option commands are destroyed before the tip timer and the trash can they were
// given.
MainCommands::~MainCommands() = default;

void MainCommands::connectMenus(MainMenus& menus) {
  // Connects to triggered, which a user's choice emits but setChecked() does not, so setting a
  // check mark from code does not run the entry's command.
  auto on = [this](QAction* action, auto&& slot) { connect(action, &QAction::triggered, this, slot); };
  on(menus.copyImage, [this] { fileOperations_->mnuCopyFile_Click(); });
  on(menus.renameImage, [this] { fileOperations_->mnuRenameFile_Click(); });
  on(menus.moveImage, [this] { fileOperations_->mnuMoveFile_Click(); });
  on(menus.deleteImage, [this] { trash_->DeleteImage(); });
  on(menus.extractAllIcons, [this] { extraction_->mnuExtractAll_Click(); });
  on(menus.extractIconGroup, [this] { iconGroup_->SaveExtractIconGroup(); });
  on(menus.imageBackgroundColor, [this] { options_->chooseBackgroundColor(); });
  on(menus.openingScreen, [this] { options_->toggleOpeningScreen(); });
  on(menus.showToolsTip, [this] { options_->toggleToolTips(); });
  on(menus.contents, [this] { help_->ShowHelpContents(); });
  on(menus.otherProducts, [this] { help_->ShowTextFile(QStringLiteral("Products.txt")); });
  on(menus.exit, [this] { WindowHooks::run(hooks_.closeMainWindow); });
}

// Meant to be called once for an album: a second call would connect the signals again and run each
// command twice. The background applier, and the folder chooser hook if set here, hold the album
// by reference, so it must outlive their use.
void MainCommands::bindAlbum(AlbumController& album) {
  album.setTrashLookup([this](const QString& path) { return trash_->contains(path); });
  connect(&album, &AlbumController::filterChecked, this, [this](FilterMode mode) { menus_.showFilter(mode); });
  connect(&album, &AlbumController::extractAllEnabled, menus_.extractAllIcons, &QAction::setEnabled);
  connect(&album, &AlbumController::extractAllEnabled, menus_.extractIconGroup, &QAction::setEnabled);
  connect(&album, &AlbumController::slotRightClicked, this, [this](int, QPoint at) { menus_.fileMenu()->popup(at); });
  connect(&album, &AlbumController::extractIconRequested, this, [this](int index) {
    // The index has to be stored first, because SaveExtractICO() takes no argument and reads
    // selectedIcon from the shared values.
    context_.values.selectedIcon = index;
    extraction_->SaveExtractICO();
  });
  connect(&album, &AlbumController::viewImageRequested, this,
          [this](const QString& path, const QString&) { showPicture(path, false); });
  connect(menus_.showIconsOnly, &QAction::triggered, &album, &AlbumController::showIconsOnly);
  connect(menus_.showProgramsOnly, &QAction::triggered, &album, &AlbumController::showProgramsAndLibraries);
  connect(menus_.showAllFiles, &QAction::triggered, &album, &AlbumController::showAllFiles);
  connect(menus_.showOnly, &QAction::triggered, &album, &AlbumController::showOnly);
  options_->setBackgroundApplier([&album](const QColor& color) { album.setImageBackColor(storedFromColor(color)); });
  WindowHooks& hooks = toolbarCommands_->hooks();
  // A folder chooser hook that is already set is kept; only an empty one is pointed at the album.
  if (!hooks.openFolderChooser) hooks.openFolderChooser = [&album] { album.openFolderChooser(); };
  // Marks the current filter at once, since the connection above only passes on changes signalled
  // from now on.
  menus_.showFilter(context_.values.filterMode);
}

// Makes the viewer on first use and returns the same one afterwards. With a main window, that
// window is its parent and deletes it; without one, ownedViewer_ does. The QPointer turns null if
// the viewer is destroyed, so the next call makes a new one instead of returning a dangling
// reference.
FullPictureViewer& MainCommands::viewer() {
  if (!viewer_) {
    if (window_) {
      viewer_ = new FullPictureViewer(context_, window_);
    } else {
      ownedViewer_ = std::make_unique<FullPictureViewer>(context_);
      viewer_ = ownedViewer_.get();
    }
  }
  return *viewer_;
}

// Follows the same ownership rule as viewer(), with ownedHelpWindow_ as the owner when there is no
// main window.
HelpWindow& MainCommands::helpWindow() {
  if (!helpWindow_) {
    if (window_) {
      helpWindow_ = new HelpWindow(context_, window_);
    } else {
      ownedHelpWindow_ = std::make_unique<HelpWindow>(context_);
      helpWindow_ = ownedHelpWindow_.get();
    }
  }
  return *helpWindow_;
}

// Both the default openViewer hook and the album's view request end here, sharing one viewer; the
// album's request is never modal.
void MainCommands::showPicture(const QString& path, bool modal) {
  if (modal)
    viewer().showModal(path);
  else
    viewer().ShowFullPicture(path);
}

}  // namespace gw
