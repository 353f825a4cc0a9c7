#pragma once
// The album: the folder listing under the four filters and the program list
// of filter 2, with the start-up, the folder chooser's OK and the refreshes.
// Its parts have one job each: the page pair's fill with its turns and stop
// button (PageFill), the slots and their thumbnails (AlbumSlots), the
// selection (AlbumSelection) and the dialogs (AlbumChoosers). Every command
// of the main window that concerns the album is a slot here; the window
// (AlbumClientArea) only shows what the controller sets and passes the
// mouse on. Commands owned elsewhere (the icon editor, the viewer, the
// extracted-icon save, the "&File" pop-up menu) are requested by signals,
// which run synchronously: a connected window may open modally.

#include <QObject>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "album/AlbumChoosers.h"
#include "album/AlbumSelection.h"
#include "album/AlbumView.h"
#include "album/FolderListing.h"
#include "album/PageFill.h"
#include "album/PageState.h"
#include "album/ProgramList.h"
#include "album/SlotNavigation.h"
#include "album/ThumbnailSource.h"
#include "album/fileops/AlbumActions.h"
#include "settings/AppContext.h"

#include <QWidget>

namespace gw {

class AlbumController : public QObject {
  Q_OBJECT

 public:
  // Thumbnails come from the source given, or from a helper process pool.
  AlbumController(AppContext& context, AlbumView& view, std::unique_ptr<ThumbnailSource> source = nullptr,
                  QObject* parent = nullptr);
  ~AlbumController() override;

  // Start-up: points the listing at AlbumFolder; a folder that no longer
  // exists is replaced by the program's folder, which is stored (the
  // failure 76 tells that it happened).
  Status attachAlbumFolder();
  // Start-up: runs the stored filter command ("FileExtension"; 0 is 3) and
  // marks the listing ready.
  void applyStoredFilter();

  // The trash can's lookup (a file is trashed when the trash list holds its
  // path). Unset: nothing is trashed.
  void setTrashLookup(std::function<bool(const QString&)> isTrashed) { isTrashed_ = std::move(isTrashed); }
  // The dialogs: the file-type dialog of "Show &Only..." and the folder
  // chooser (AlbumChoosers). Unset: the program's own dialogs, parented to
  // the dialog parent.
  void setFileTypeChooser(AlbumChoosers::FileTypeChooser choose) { choosers_.setFileTypeChooser(std::move(choose)); }
  void setFolderChooser(AlbumChoosers::FolderChooser choose) { choosers_.setFolderChooser(std::move(choose)); }
  void setDialogParent(QWidget* parent) { choosers_.setDialogParent(parent); }

  // What the file, trash and toolbar commands ask of the album.
  AlbumActions actions();

  // The description of an image (sGetImageInfo): the icon header reader for
  // icon files, otherwise the information line of the selected slot.
  Outcome<QString> sGetImageInfo(const QString& path) const { return selection_.sGetImageInfo(path); }

  const FolderListing& listing() const { return listing_; }
  const ProgramList& programs() const { return programs_; }
  const PageState& pages() const { return fill_.pages(); }
  qint64 entryCount() const { return fill_.entryCount(); }
  QString entryPath(qint64 entry) const { return fill_.entryPath(entry); }
  bool isFilling() const { return fill_.isFilling(); }
  bool slotShown(int slot) const { return fill_.albumSlots().shown(slot); }
  QString slotInfoLine(int slot) const { return fill_.albumSlots().infoLine(slot); }
  bool thumbnailShown() const { return fill_.albumSlots().thumbnailShown(); }
  bool listingReady() const { return listingReady_; }
  QString folderLineText() const { return fill_.folderShown(); }
  // The path of the file loaded last into a slot (the conversion puts it in
  // the window caption).
  QString lastLoadedPath() const { return fill_.albumSlots().lastLoadedPath(); }
  // The deleted-file picture shown for trashed files.
  static QImage deletedPicture() { return AlbumSlots::deletedPicture(); }

 public slots:
  void applyFilter(gw::FilterMode mode);
  void showIconsOnly() { applyFilter(FilterMode::IconsOnly); }
  void showProgramsAndLibraries() { applyFilter(FilterMode::ProgramsAndLibraries); }
  void showAllFiles() { applyFilter(FilterMode::AllFiles); }
  // "Show &Only...": the file-type dialog, then filter 4 with its pattern.
  void showOnly();
  // The program list's selection event.
  void chooseProgram(int index);
  // Toolbar "Change directory": hides the frame, empties CurrentFile and
  // opens the folder chooser modally.
  void openFolderChooser();
  // The folder chooser's OK: the album moves to that folder and is rebuilt.
  void folderChosen(const QString& folder);

  void ResetPage() { fill_.ResetPage(); }
  void ResetAlbums() { fill_.ResetAlbums(); }
  void DisplayImages() { fill_.DisplayImages(); }
  void turnBack() { fill_.turnBack(); }
  void turnForward() { fill_.turnForward(); }
  void requestStop() { fill_.requestStop(); }

  void slotPressed(int slot, Qt::MouseButton button, QPoint globalPos) {
    selection_.slotPressed(slot, button, globalPos);
  }
  void slotDoubleClicked(int slot) { selection_.slotDoubleClicked(slot); }

  // The keyboard, beside the mouse: an arrow key selects a slot as a click
  // does, and at the book's outer edge turns the pages as the page labels
  // do (SlotNavigation); Enter opens the selected slot as a double-click
  // does; Space selects slot 0 when nothing on these pages is selected.
  void moveSelection(gw::SlotStep step);
  void openSelection();
  void selectWithSpace();

  // "Image &Background Color" chose a colour (red in the low byte): every
  // slot and the work picture take it at once.
  void setImageBackColor(quint32 color) { fill_.albumSlots().setImageBackColor(color); }
  // Re-reads the listing and fills the first page pair again.
  void refillFirstPages();
  void rereadListing();
  // The status refresh after extracting all icons (filter 2).
  void refreshStatus();
  void showDeletedPicture(int slot) { fill_.albumSlots().showDeletedPicture(slot); }

 signals:
  // Which filter entry of the "&Options" menu is checked, and whether
  // "&Extract All Icons" is enabled.
  void filterChecked(gw::FilterMode mode);
  void extractAllEnabled(bool enabled);
  // A slot was clicked with the right button (after selecting it): the
  // "&File" menu pops up there.
  void slotRightClicked(int slot, QPoint globalPos);
  // Double click in filter 2: save icon iconIndex of the chosen program.
  void extractIconRequested(int iconIndex);
  // Double click on an icon file: open the icon editor modally on
  // EditFileName. The album is refilled when AlbumNeedsRefresh is set after.
  void editIconRequested(const QString& path);
  // Double click on any other file: the full picture viewer with that title.
  void viewImageRequested(const QString& path, const QString& caption);

 private:
  void runListingFilter(FilterMode mode, const QString& pattern);
  void runProgramFilter();
  void countChosenProgramIcons();
  // The number of icons of the chosen program; 0 when none is chosen.
  int chosenProgramIconCount() const;
  void showProgramList();
  // The slot selected on the page pair shown (its file is CurrentFile), or
  // -1: after a turn or a refill the old selection belongs to other pages.
  int selectedSlotOnPages() const;
  // Slots 0 to the returned count - 1 are shown.
  int shownSlotCount() const;
  void selectSlot(int slot) { selection_.slotPressed(slot, Qt::LeftButton, QPoint()); }

  AppContext& context_;
  AlbumView& view_;
  FolderListing listing_;
  ProgramList programs_;
  std::function<bool(const QString&)> isTrashed_;
  PageFill fill_;
  bool listingReady_ = false;
  AlbumChoosers choosers_;
  AlbumSelection selection_;
};

}  // namespace gw
