/*
 * Constructs the main window's parts in order of dependency and joins them with signals and hook
 * lambdas. The Album comes first because its context, values and caption bar are handed to the
 * others; the commands come last because they take the controller, menus and toolbar. Most lambdas
 * capture this and look up members only when called. Editor, scanner and print preview are local
 * objects run with exec(), so control returns to the caller when they close. State passes between
 * these windows through the album's shared values.
 */
#include "app/ProgramWindows.h"

#include <QAction>
#include <QLabel>

#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "album/ThumbnailHelperPool.h"
#include "album/trash/TrashCan.h"
#include "app/Album.h"
#include "widgets/CaptionBar.h"
#include "app/MainMenus.h"
#include "app/MainToolbar.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/MainCommands.h"
#include "app/commands/OptionsCommands.h"
#include "convert/FormatConversion.h"
#include "editor/IconEditorWindow.h"
#include "icons/capture/ScreenCaptureCommand.h"
#include "icons/scanner/ScannerWindow.h"
#include "icons/scanner/SelectScannerSource.h"
#include "print/AlbumSheetSource.h"
#include "print/PrintCommands.h"
#include "print/PrintPreviewWindow.h"
#include "print/PrinterChoice.h"
#include "viewers/FullPictureViewer.h"

namespace gw {

ProgramWindows::ProgramWindows(std::unique_ptr<Prompter> prompter, std::unique_ptr<Desktop> desktop,
                               std::unique_ptr<ThumbnailSource> thumbnails)
    : album_(std::make_unique<Album>(std::move(prompter), std::move(desktop))) {
  clientArea_ = new AlbumClientArea;
  album_->setClientArea(clientArea_);
  toolbar_ = new MainToolbar;
  clientArea_->setToolbar(toolbar_);

  // The client area must exist before the controller, which takes a reference to it; attach then
  // gives the client area its way back to the controller.
  controller_ = std::make_unique<AlbumController>(album_->context(), *clientArea_, std::move(thumbnails));
  clientArea_->attach(*controller_);
  menus_ = std::make_unique<MainMenus>(*album_->menuBar());

  printers_ = std::make_unique<PrinterChoice>();
  // Needs the controller made above, and is itself needed by PrintCommands on the next line.
  sheetSource_ = std::make_unique<AlbumSheetSource>(*controller_, album_->values());
  print_ = std::make_unique<PrintCommands>(album_->context(), *printers_, *sheetSource_);

  CaptionBar* caption = album_->captionBar();
  TipWindow tipWindow{[caption](const QString& title) { caption->setTitle(title); }, [caption] { caption->update(); }};
  // windowHooks() runs while commands_ is still null. That works because its lambdas only capture
  // this, but none of those that use commands_, such as openEditor, may be called before this
  // assignment is done.
  commands_ = std::make_unique<MainCommands>(album_->context(), controller_->actions(), windowHooks(), *menus_,
                                             *toolbar_, std::move(tipWindow), album_.get());
  commands_->bindAlbum(*controller_);
  commands_->help().setHelpViewer([this](const QString& helpFile) { album_->showHelp(helpFile); });

  // The path carried by the signal is dropped: openEditor takes no file and hands the editor only
  // the shared context.
  QObject::connect(controller_.get(), &AlbumController::editIconRequested, album_.get(),
                   [this](const QString&) { openEditor(); });
  QObject::connect(album_.get(), &Album::openingScreenChanged, menus_->openingScreen, &QAction::setChecked);

  // The bind functions come after all the objects above: bindPrinting, for one, dereferences
  // print_, menus_ and the viewer held by commands_.
  bindMenus();
  bindPrinting();
  bindStartup();
  bindClosing();
}

ProgramWindows::~ProgramWindows() {
  // The commands and the controller refer to the frame's widgets: they go first.
  commands_.reset();
  // print_ holds a plain pointer to printThumbnails_ and references to the printer choice and
  // sheet source, so it is destroyed while these still exist. The remaining members follow in
  // reverse order of declaration, with album_ last.
  print_.reset();
  controller_.reset();
}

StartupResult ProgramWindows::start() {
  const StartupResult result = album_->start();
  // The window may already be closed when start-up returns Ready, so closed() is tested as well.
  // The editor opens only for a non-empty command-line file, and start() then returns after the
  // editor has closed.
  if (result == StartupResult::Ready && !album_->closed() && !album_->values().commandLineFile.isEmpty()) {
    SharedValues& values = album_->values();
    // These values must be set before openEditor, which passes no file name of its own.
    values.editFileName = values.commandLineFile;
    values.editNewImage = false;
    openEditor();
  }
  return result;
}

WindowHooks ProgramWindows::windowHooks() {
  WindowHooks hooks;
  hooks.openEditor = [this] { openEditor(); };
  hooks.runConversion = [this] { runConversion(); };
  hooks.openScreenCapture = [this] { ScreenCaptureCommand::run(album_->context(), album_.get()); };
  hooks.openScanner = [this] {
    ScannerWindow scanner(album_->context(), album_.get());
    scanner.exec();
  };
  hooks.printSheet = [this] { print_->printSheet(); };
  hooks.closeMainWindow = [this] { album_->close(); };
  return hooks;
}

void ProgramWindows::bindMenus() {
  QObject::connect(menus_->about, &QAction::triggered, album_.get(), [this] { album_->showAbout(); });
  QObject::connect(menus_->selectTwainSource, &QAction::triggered, album_.get(),
                   [this] { selectScannerSource(album_->context(), album_.get()); });
}

void ProgramWindows::bindPrinting() {
  HelperPoolOptions poolOptions;
  poolOptions.helpers = 2;
  // The pool is kept in a member because the sheet printer receives only a plain pointer to it.
  printThumbnails_ = std::make_unique<ThumbnailHelperPool>(poolOptions);
  print_->sheetPrinter().setThumbnailSource(printThumbnails_.get());
  print_->setTitleHandler([this](const QString& title) { album_->captionBar()->setTitle(title); });
  print_->setDialogParent(album_.get());
  QObject::connect(menus_->print, &QAction::triggered, album_.get(), [this] { print_->printSheet(); });
  QObject::connect(menus_->printSetup, &QAction::triggered, album_.get(), [this] { print_->printSetup(); });
  QObject::connect(menus_->printSettings, &QAction::triggered, album_.get(), [this] { print_->printSettings(); });

  // A click on the viewer's picture, or its "&Print", opens the print
  // preview of the picture it shows.
  FullPictureViewer& viewer = commands_->viewer();
  // The viewer is also the context object, so Qt drops these connections when it is destroyed.
  QObject::connect(&viewer, &FullPictureViewer::imageClicked, &viewer, [this] { openPrintPreview(); });
  QObject::connect(&viewer, &FullPictureViewer::printRequested, &viewer, [this] { openPrintPreview(); });
}

void ProgramWindows::openPrintPreview() {
  FullPictureViewer& viewer = commands_->viewer();
  // Takes the viewer's image at the moment of the call and uses the viewer, not the album, as
  // parent.
  PrintPreviewWindow preview(album_->context(), *printers_, viewer.image(), &viewer);
  preview.exec();
}

void ProgramWindows::bindStartup() {
  StartupHooks& hooks = album_->startupHooks();
  // The folder argument is unused; StartupSequence stores the same folder in the shared values
  // before it calls this hook.
  hooks.pointFolderChooser = [this](const QString&) { return controller_->attachAlbumFolder(); };
  hooks.preparePages = [this] { clientArea_->setPageCursor(PageSide::Left, PageCursor::NoTurn); };
  hooks.checkOpeningScreen = [this](bool on) { menus_->openingScreen->setChecked(on); };
  hooks.showStatusLines = [this] {
    clientArea_->folderLine()->show();
    clientArea_->countLine()->show();
  };
  // Mode and pattern are likewise already in the shared values. The hook returns success whatever
  // the controller does, so StartupSequence has no failure to report from it.
  hooks.applyStoredFilter = [this](FilterMode, const QString&) -> Status {
    controller_->applyStoredFilter();
    return success();
  };
  hooks.applyToolTips = [this](bool) { commands_->options().showCurrentValues(); };
}

void ProgramWindows::bindClosing() {
  // Looks up commands_ at closing time, so the hook must not be called once the destructor has
  // reset it.
  album_->closingHooks().offerToEmptyTrash = [this] { commands_->trash().askOnExit(); };
}

void ProgramWindows::openEditor() {
  // Tips are stopped for as long as the editor is open and restarted below.
  commands_->tips().stop();
  editor::IconEditorWindow editor(album_->context(), album_.get());
  editor.setHelpHandler([this] { commands_->help().ShowHelpContents(); });
  editor.setToolTipsListener([this](bool) { commands_->options().showCurrentValues(); });
  editor.exec();
  // The editor's about box may have switched the opening screen.
  menus_->openingScreen->setChecked(album_->values().openingScreen);
  // Read after the editor closes, so a change of the tips setting made meanwhile decides whether
  // they start again.
  if (album_->values().toolTips) commands_->tips().start();
}

void ProgramWindows::runConversion() {
  FormatConversion::Hooks hooks;
  hooks.switchListing = [this](FilterMode mode) -> Status {
    controller_->applyFilter(mode);
    return success();
  };
  hooks.restoreCaption = [this] {
    // An empty path means there is no title to restore, and the caption is left as it is.
    if (const QString shown = controller_->lastLoadedPath(); !shown.isEmpty()) album_->captionBar()->setTitle(shown);
  };
  FormatConversion conversion(album_->context(), std::move(hooks));
  conversion.run();
}

}  // namespace gw
