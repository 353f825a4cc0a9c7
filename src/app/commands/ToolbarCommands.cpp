/*
 * Routes toolbar clicks to the album actions, the trash, the extraction and help commands, and the
 * windows bound as hooks. Commands and windows talk through context_.values: a command sets the
 * shared fields, makes the call and then reads what was left there. albumNeedsRefresh is such an
 * answer, so it is cleared before the call and tested after it, which relies on the windows being
 * modal.
 */
#include "app/commands/ToolbarCommands.h"

#include "album/trash/TrashCan.h"
#include "app/TipTimer.h"
#include "app/commands/ExtractionCommands.h"
#include "app/commands/HelpCommands.h"
#include "icons/IconHeaderInfo.h"

namespace gw {

namespace {
const QString kFyi = QStringLiteral("FYI");
}

ToolbarCommands::ToolbarCommands(AppContext& context, AlbumActions actions, WindowHooks hooks, TrashCan& trash,
                                 ExtractionCommands& extraction, HelpCommands& help, TipTimer* tips)
    : context_(context),
      actions_(std::move(actions)),
      hooks_(std::move(hooks)),
      trash_(trash),
      extraction_(extraction),
      help_(help),
      tips_(tips) {}

// False in the program listing too while nothing is selected there, so callers then go on along
// their normal path.
bool ToolbarCommands::programChosen() const {
  return context_.values.filterMode == FilterMode::ProgramsAndLibraries && !actions_.program().isEmpty();
}

void ToolbarCommands::stopTips() {
  if (tips_) tips_->stop();
}

void ToolbarCommands::restartTips() {
  // The switch is read now, not when the tips were stopped, so a change made while the window was
  // open takes effect.
  if (tips_ && context_.values.toolTips) tips_->start();
}

void ToolbarCommands::reloadAlbum() {
  // The listing has to be read again first, or the pages would be filled from the old one.
  actions_.run(actions_.rereadListing);
  actions_.run(actions_.refillFirstPages);
}

void ToolbarCommands::click(ToolbarButton button) {
  switch (button) {
    case ToolbarButton::ChangeDirectory:
      actions_.run(actions_.hideSelectionFrame);
      // The selection is dropped before the chooser opens and does not wait for its result.
      context_.values.currentFile.clear();
      WindowHooks::run(hooks_.openFolderChooser);
      break;
    case ToolbarButton::CreateIcon: createIcon(); break;
    case ToolbarButton::EditIcon: editIcon(); break;
    case ToolbarButton::ConvertImage: convertImage(); break;
    case ToolbarButton::ExtractIcon: extractIcon(); break;
    case ToolbarButton::ScreenCapture: screenCapture(); break;
    case ToolbarButton::ScannerInput: scannerInput(); break;
    case ToolbarButton::PrintImages: WindowHooks::run(hooks_.printSheet); break;
    case ToolbarButton::Delete: deleteImage(); break;
    case ToolbarButton::Help: help_.ShowHelpContents(); break;
    case ToolbarButton::Exit: WindowHooks::run(hooks_.closeMainWindow); break;
  }
}

void ToolbarCommands::doubleClick(ToolbarButton button) {
  if (button == ToolbarButton::Delete) trash_.openTrashWindow();
}

void ToolbarCommands::createIcon() {
  SharedValues& values = context_.values;
  if (programChosen()) actions_.filter(FilterMode::IconsOnly);
  stopTips();
  values.currentFile.clear();
  // An empty editFileName together with editNewImage tells the editor to start a new image;
  // editIcon() sets the opposite pair.
  values.editFileName.clear();
  values.editNewImage = true;
  values.albumNeedsRefresh = false;
  WindowHooks::run(hooks_.openEditor);
  if (values.albumNeedsRefresh) reloadAlbum();
  restartTips();
}

void ToolbarCommands::editIcon() {
  SharedValues& values = context_.values;
  Prompter& prompter = context_.prompter;
  if (programChosen()) {
    prompter.message(kFyi, QStringLiteral("Icon(s) must be extracted first before editing."), MessageIcon::Warning);
    return;
  }
  if (values.currentFile.isEmpty()) {
    prompter.message(kFyi, QStringLiteral("No icon to edit!\n(Click on an icon to select it first)"),
                     MessageIcon::Warning);
    return;
  }
  // A slot index outside the list, such as -1, gives an empty name, since at() must not be called
  // out of range.
  const QString slotFile = values.selectedSlot >= 0 && values.selectedSlot < values.slotFiles.size()
                               ? values.slotFiles.at(values.selectedSlot)
                               : QString();
  if (trash_.contains(slotFile)) {
    prompter.message(kFyi, QStringLiteral("This image has already been deleted!"), MessageIcon::Information);
    return;
  }
  // Placed after the refusals: from here on no path returns early, so restartTips() is reached.
  stopTips();
  if (!usesIconHeaderReader(values.currentFile)) {
    // True asks for a modal viewer, so the tips start again only after it has closed.
    if (hooks_.openViewer) hooks_.openViewer(values.currentFile, true);
  } else {
    values.editFileName = values.currentFile;
    values.editNewImage = false;
    WindowHooks::run(hooks_.openEditor);
  }
  restartTips();
}

void ToolbarCommands::convertImage() {
  if (programChosen()) {
    context_.prompter.message(kFyi, QStringLiteral("Cannot convert DLL/EXE file."), MessageIcon::Warning);
    return;
  }
  WindowHooks::run(hooks_.runConversion);
}

void ToolbarCommands::extractIcon() {
  // Only the listing mode is tested, not whether a program is selected; SaveExtractICO() is called
  // even with none.
  if (context_.values.filterMode == FilterMode::ProgramsAndLibraries) {
    extraction_.SaveExtractICO();
    return;
  }
  context_.prompter.message(
      kFyi,
      QStringLiteral("Please switch to 'Show DLL/EXE only' under 'Options',\nthen select a DLL or EXE to extract."),
      MessageIcon::Warning);
}

void ToolbarCommands::screenCapture() {
  SharedValues& values = context_.values;
  values.albumNeedsRefresh = false;
  WindowHooks::run(hooks_.openScreenCapture);
  if (values.albumNeedsRefresh) reloadAlbum();
}

void ToolbarCommands::scannerInput() {
  SharedValues& values = context_.values;
  if (programChosen()) actions_.filter(FilterMode::IconsOnly);
  values.albumNeedsRefresh = false;
  WindowHooks::run(hooks_.openScanner);
  if (values.albumNeedsRefresh) reloadAlbum();
}

void ToolbarCommands::deleteImage() {
  SharedValues& values = context_.values;
  values.albumNeedsRefresh = false;
  trash_.DeleteImage();
  // Only the pages are refilled; the listing is not read again here, unlike after a capture or a
  // scan.
  if (values.albumNeedsRefresh) actions_.run(actions_.refillFirstPages);
}

}  // namespace gw
