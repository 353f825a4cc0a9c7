#pragma once
// The main window's commands in one place: the file operations, the trash
// can, the extraction, help and option commands, the toolbar with its tips
// and the full picture viewer, connected to the menus and the toolbar. The
// main window makes one and binds the album's actions and the other
// windows' hooks.

#include <QObject>
#include <QPointer>
#include <memory>

#include "album/fileops/AlbumActions.h"
#include "app/TipTimer.h"
#include "app/commands/WindowHooks.h"
#include "settings/AppContext.h"

class QWidget;

namespace gw {

class AlbumController;
class ExtractionCommands;
class FileOperations;
class FullPictureViewer;
class HelpCommands;
class HelpWindow;
class IconGroupCommand;
class MainMenus;
class MainToolbar;
class OptionsCommands;
class ToolbarCommands;
class TrashCan;

class MainCommands : public QObject {
  Q_OBJECT
 public:
  // window: the main window (parent of the trash window and the viewer).
  MainCommands(AppContext& context, AlbumActions actions, WindowHooks hooks, MainMenus& menus, MainToolbar& toolbar,
               TipWindow tipWindow, QWidget* window);
  ~MainCommands() override;

  FileOperations& fileOperations() { return *fileOperations_; }
  TrashCan& trash() { return *trash_; }
  ExtractionCommands& extraction() { return *extraction_; }
  IconGroupCommand& iconGroup() { return *iconGroup_; }
  HelpCommands& help() { return *help_; }
  OptionsCommands& options() { return *options_; }
  ToolbarCommands& toolbar() { return *toolbarCommands_; }
  TipTimer& tips() { return *tips_; }
  FullPictureViewer& viewer();
  HelpWindow& helpWindow();

  // Connects the album: the trash lookup, the filter entries and their
  // check marks, the "&File" pop-up menu, the background colour, the
  // folder chooser, and the extraction and viewer its double click asks for.
  void bindAlbum(AlbumController& album);

  // The full picture viewer on a file, without blocking unless modal.
  void showPicture(const QString& path, bool modal);

 private:
  void connectMenus(MainMenus& menus);

  AppContext& context_;
  MainMenus& menus_;
  AlbumActions actions_;
  WindowHooks hooks_;
  QWidget* window_;
  std::unique_ptr<FileOperations> fileOperations_;
  std::unique_ptr<TrashCan> trash_;
  std::unique_ptr<ExtractionCommands> extraction_;
  std::unique_ptr<IconGroupCommand> iconGroup_;
  std::unique_ptr<HelpCommands> help_;
  std::unique_ptr<TipTimer> tips_;
  std::unique_ptr<OptionsCommands> options_;
  std::unique_ptr<ToolbarCommands> toolbarCommands_;
  QPointer<FullPictureViewer> viewer_;              // owned by the main window
  std::unique_ptr<FullPictureViewer> ownedViewer_;  // when there is none
  QPointer<HelpWindow> helpWindow_;
  std::unique_ptr<HelpWindow> ownedHelpWindow_;
};

}  // namespace gw
