#pragma once
// What the eleven toolbar buttons do, and the double click on the trash
// button. The windows they open belong to other parts of the program and
// come in as hooks.

#include "album/fileops/AlbumActions.h"
#include "app/MainToolbar.h"
#include "app/commands/WindowHooks.h"
#include "settings/AppContext.h"

namespace gw {

class ExtractionCommands;
class HelpCommands;
class TipTimer;
class TrashCan;

class ToolbarCommands {
 public:
  ToolbarCommands(AppContext& context, AlbumActions actions, WindowHooks hooks, TrashCan& trash,
                  ExtractionCommands& extraction, HelpCommands& help, TipTimer* tips = nullptr);

  // The hooks, for binding windows made after the commands.
  WindowHooks& hooks() { return hooks_; }

  void click(ToolbarButton button);
  void doubleClick(ToolbarButton button);

  // "Edit icon": the editor for an icon file, the full picture viewer for
  // any other image.
  void editIcon();

 private:
  bool programChosen() const;
  void stopTips();
  void restartTips();
  void createIcon();
  void convertImage();
  void extractIcon();
  void screenCapture();
  void scannerInput();
  void deleteImage();
  // Re-reads the listing and fills pages "1" and "2" again.
  void reloadAlbum();

  AppContext& context_;
  AlbumActions actions_;
  WindowHooks hooks_;
  TrashCan& trash_;
  ExtractionCommands& extraction_;
  HelpCommands& help_;
  TipTimer* tips_;
};

}  // namespace gw
