#pragma once
// The main window with everything it holds, connected: the frame, the
// album's client area and controller, the toolbar, the menus and the
// commands, and the windows the commands open (editor, conversion, screen
// capture, scanner, printing). main() makes one and starts it; tests make
// one with a scripted prompter.

#include <memory>

#include "album/ThumbnailSource.h"
#include "app/StartupSequence.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "app/commands/WindowHooks.h"

namespace gw {

class Album;
class AlbumClientArea;
class AlbumController;
class MainCommands;
class MainMenus;
class MainToolbar;
class AlbumSheetSource;
class PrintCommands;
class PrinterChoice;
class ThumbnailHelperPool;

class ProgramWindows {
 public:
  // Unset arguments: the Qt prompter, the real desktop and the thumbnail
  // helper processes.
  explicit ProgramWindows(std::unique_ptr<Prompter> prompter = nullptr, std::unique_ptr<Desktop> desktop = nullptr,
                          std::unique_ptr<ThumbnailSource> thumbnails = nullptr);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // The start-up; then, when the program was started with a file, the icon
  // editor on it.
  StartupResult start();

  Album& album() { return *album_; }
  AlbumClientArea& clientArea() { return *clientArea_; }
  AlbumController& controller() { return *controller_; }
  MainMenus& menus() { return *menus_; }
  MainToolbar& toolbar() { return *toolbar_; }
  MainCommands& commands() { return *commands_; }

 private:
  WindowHooks windowHooks();
  void bindStartup();
  void bindClosing();
  void bindMenus();
  void openEditor();
  void runConversion();
  void bindPrinting();
  void openPrintPreview();

  std::unique_ptr<Album> album_;
  AlbumClientArea* clientArea_ = nullptr;  // owned by the frame
  MainToolbar* toolbar_ = nullptr;         // owned by the client area
  std::unique_ptr<AlbumController> controller_;
  // Printing: the printer both printing paths use, and a helper pool of its
  // own so that a page fill of the album never cancels a sheet's decoding.
  std::unique_ptr<PrinterChoice> printers_;
  std::unique_ptr<AlbumSheetSource> sheetSource_;
  std::unique_ptr<ThumbnailHelperPool> printThumbnails_;
  std::unique_ptr<PrintCommands> print_;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<MainCommands> commands_;
};

}  // namespace gw
