/*
 * Runs the album: filters, folder changes, program choices and key steps become a listing of
 * names, and the fill shows the result on the pages. A refill keeps to one order: set and reread
 * the listing, bring the program list into line, then reset albums and pages and display the
 * images. In the programs filter the pages show the icons of one chosen program instead of the
 * files of the folder. The filter mode, the current file and the icon count live in
 * context_.values, where they are shared with the rest of the program.
 */
#include "album/AlbumController.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

#include "album/AlbumSettings.h"
#include "album/AlbumTexts.h"
#include "album/ThumbnailHelperPool.h"
#include "icons/IconDecodeService.h"
#include "platform/Paths.h"

namespace gw {
namespace {

const QString kIconsPattern = QStringLiteral("*.ico");
const QString kProgramsPattern = QStringLiteral("*.exe;*.dll");
const QString kAllFilesPattern = QStringLiteral("*.*");

StatusColors defaultFolderColors() { return {status::kLightGrey, status::kNavy}; }
// The text colour is read from the application palette at each call, so a changed palette takes
// effect the next time the colours are reset.
StatusColors defaultCountColors() {
  return {status::kLightGrey, QGuiApplication::palette().color(QPalette::WindowText)};
}

// The album's own helpers start with the window, so that they are ready by
// the time the listing asks for its first thumbnails.
std::unique_ptr<ThumbnailSource> albumHelperPool() {
  HelperPoolOptions options;
  options.startAtOnce = true;
  return std::make_unique<ThumbnailHelperPool>(options);
}

}  // namespace

// Without a source the album starts a helper pool of its own. The two lambdas look at isTrashed_
// each time they run, so a check set after construction still counts, and with none set no file is
// taken as trashed. selection_ works on the slots and pages of fill_, so fill_ has to be
// constructed before it.
AlbumController::AlbumController(AppContext& context, AlbumView& view, std::unique_ptr<ThumbnailSource> source,
                                 QObject* parent)
    : QObject(parent),
      context_(context),
      view_(view),
      fill_(context, view, listing_, programs_, source ? std::move(source) : albumHelperPool(),
            [this](const QString& path) { return isTrashed_ && isTrashed_(path); }),
      choosers_(context.values),
      selection_(
          context, view, fill_.albumSlots(), fill_.pages(),
          [this](const QString& path) { return isTrashed_ && isTrashed_(path); }, [this] { refillFirstPages(); }) {
  // The selection's requests are the album's own.
  connect(&selection_, &AlbumSelection::slotRightClicked, this, &AlbumController::slotRightClicked);
  connect(&selection_, &AlbumSelection::extractIconRequested, this, &AlbumController::extractIconRequested);
  connect(&selection_, &AlbumSelection::editIconRequested, this, &AlbumController::editIconRequested);
  connect(&selection_, &AlbumSelection::viewImageRequested, this, &AlbumController::viewImageRequested);
  listing_.setFolder(context_.values.albumFolder);
  view_.setFolderLine(QStringLiteral("drive/path"));
  view_.setCountLine(QStringLiteral("Number of images"));
  view_.setFolderLineColors(defaultFolderColors());
  view_.setCountLineColors(defaultCountColors());
  view_.setStopButtonShown(false);
  view_.setProgramListShown(false, 0);
  fill_.ResetPage();
  fill_.ResetAlbums();
}

AlbumController::~AlbumController() = default;

// ---------------------------------------------------------------- start-up

Status AlbumController::attachAlbumFolder() {
  // A folder that is empty or gone does not stop the start: the program's own folder takes its
  // place and is stored, and the caller learns of the change from PathNotFound. In both cases the
  // listing ends on the folder now in albumFolder.
  SharedValues& values = context_.values;
  Status result = success();
  if (values.albumFolder.isEmpty() || !QFileInfo(values.albumFolder).isDir()) {
    values.albumFolder = withTrailingSlash(values.appFolder);
    albumsettings::storeAlbumFolder(values.albumFolder);
    result = Failure::of(err::PathNotFound);
  }
  listing_.setFolder(values.albumFolder);
  return result;
}

void AlbumController::applyStoredFilter() {
  // A chosen pattern does not go through applyFilter(), because filesPattern has to be loaded from
  // the settings first; applyFilter() uses the value already in memory.
  const FilterMode mode = albumsettings::storedFilter();
  if (mode != FilterMode::ChosenPattern) {
    applyFilter(mode);
  } else {
    SharedValues& values = context_.values;
    values.filesPattern = albumsettings::storedPattern();
    values.filterMode = FilterMode::ChosenPattern;
    emit filterChecked(FilterMode::ChosenPattern);
    emit extractAllEnabled(false);
    listing_.setFolder(values.albumFolder);
    listing_.setPattern(values.filesPattern);
    listing_.reread();
    programs_.clear();
    view_.setProgramList({}, -1);
    view_.setProgramListShown(false, 0);
    fill_.ResetAlbums();
    fill_.ResetPage();
    fill_.DisplayImages();
    albumsettings::storeFilter(FilterMode::ChosenPattern);
    view_.setCountLine(QString::number(listing_.count()) + QStringLiteral(" file(s)"));
  }
  // chooseProgram() ignores choices while this flag is false.
  listingReady_ = true;
}

// ----------------------------------------------------------------- filters

void AlbumController::applyFilter(FilterMode mode) {
  switch (mode) {
    case FilterMode::IconsOnly: runListingFilter(mode, kIconsPattern); break;
    case FilterMode::ProgramsAndLibraries: runProgramFilter(); break;
    case FilterMode::AllFiles: runListingFilter(mode, kAllFilesPattern); break;
    case FilterMode::ChosenPattern: runListingFilter(mode, context_.values.filesPattern); break;
  }
}

void AlbumController::showOnly() {
  const std::optional<QString> pattern = choosers_.chooseFileType();
  // The mode and the menu state change before the answer is looked at, so they hold after a cancel
  // too. Only a real answer replaces the pattern and refills the pages.
  emit filterChecked(FilterMode::ChosenPattern);
  emit extractAllEnabled(false);
  context_.values.filterMode = FilterMode::ChosenPattern;
  if (!pattern) return;
  context_.values.filesPattern = *pattern;
  runListingFilter(FilterMode::ChosenPattern, *pattern);
}

void AlbumController::runListingFilter(FilterMode mode, const QString& pattern) {
  SharedValues& values = context_.values;
  emit filterChecked(mode);
  emit extractAllEnabled(false);
  values.filterMode = mode;
  listing_.setFolder(values.albumFolder);
  listing_.setPattern(pattern);
  listing_.reread();
  // These filters show files, not the icons of a program, so the program list is emptied and
  // hidden.
  programs_.clear();
  view_.setProgramList({}, -1);
  view_.setProgramListShown(false, 0);
  fill_.ResetAlbums();
  view_.hideSelectionFrame();
  // The slots are about to hold other files. With no current file selectedSlotOnPages() returns
  // -1, so the next arrow key does not start from a stale slot.
  values.currentFile.clear();
  fill_.ResetPage();
  fill_.DisplayImages();
  albumsettings::storeFilter(mode);
  // Only the user's own pattern needs storing; the other modes have fixed ones.
  if (mode == FilterMode::ChosenPattern) albumsettings::storePattern(pattern);
  view_.setCountLine(mode == FilterMode::IconsOnly ? imagesCountText(listing_.count())
                                                   : filesCountText(listing_.count()));
}

void AlbumController::runProgramFilter() {
  SharedValues& values = context_.values;
  emit filterChecked(FilterMode::ProgramsAndLibraries);
  emit extractAllEnabled(true);
  values.filterMode = FilterMode::ProgramsAndLibraries;
  listing_.setFolder(values.albumFolder);
  listing_.setPattern(kProgramsPattern);
  listing_.reread();
  programs_.CalcDir(values.albumFolder, listing_.names());
  if (programs_.isEmpty()) {
    view_.setProgramList({}, -1);
    view_.setProgramListShown(false, 0);
    values.iconCount = 0;
  } else {
    // Choices are refused while the list is being set up, so that chooseProgram() cannot start a
    // fill halfway through.
    listingReady_ = false;
    programs_.select(0);
    showProgramList();
    listingReady_ = true;
    // Counting lets window events run, so it comes after the flag is true again: a program chosen
    // during the wait is accepted, and the count then moves on to that program.
    values.iconCount = chosenProgramIconCount();
  }
  fill_.ResetAlbums();
  view_.hideSelectionFrame();
  values.currentFile.clear();
  fill_.ResetPage();
  fill_.DisplayImages();
  albumsettings::storeFilter(FilterMode::ProgramsAndLibraries);
  view_.setCountLine(iconsInText(values.iconCount, fileNameOfPath(programs_.selected())));
}

void AlbumController::showProgramList() {
  // The entries go first because the view measures the current entry to find the width of the
  // list.
  view_.setProgramList(programs_.entries(), programs_.selectedIndex());
  view_.setProgramListShown(!programs_.isEmpty(), programs_.widthTwips());
}

int AlbumController::chosenProgramIconCount() const {
  // Read by the decoding helper; 0 when the program cannot be read, as the
  // platform's extractor counts. The window's events run meanwhile: a
  // program chosen then is counted in its turn, and an Escape, which
  // cancels the read, is answered by reading once more.
  QString counted;
  Outcome<int> count = 0;
  bool readAgain = true;
  // A cancelled read is repeated once at most: the first Cancelled clears readAgain and asks for
  // another round, a second one ends the loop and the result is 0.
  auto cancelledOnce = [&] { return count.errorNumber() == err::Cancelled && std::exchange(readAgain, false); };
  // The name just counted is compared with the one selected now. If the user picks B while A is
  // being read, the names differ after the first round, B is read in the second, and the loop ends
  // with the count of B.
  while (!programs_.isEmpty() && (counted != programs_.selected() || cancelledOnce())) {
    counted = programs_.selected();
    count = programIconCountOutside(counted);
  }
  return !programs_.isEmpty() && count ? *count : 0;
}

void AlbumController::countChosenProgramIcons() {
  SharedValues& values = context_.values;
  if (!programs_.isEmpty()) {
    showProgramList();
  } else {
    view_.setProgramListShown(false, 0);
  }
  // The count is renewed here, before the callers reset and refill the pages, so that it belongs
  // to the program whose icons they are about to show.
  values.iconCount = chosenProgramIconCount();
  listing_.setPattern(kProgramsPattern);
  view_.setCountLine(iconsMaybeInText(values.iconCount, fileNameOfPath(programs_.selected())));
}

void AlbumController::chooseProgram(int index) {
  // Besides choices made during the set-up of the list, this turns away indices out of range, such
  // as the -1 of a list with nothing chosen.
  if (!listingReady_ || index < 0 || index >= programs_.count()) return;
  programs_.select(index);
  view_.setPageLabels(QStringLiteral("1"), QStringLiteral("2"));
  // In the other filters the pages do not depend on the program, so there is nothing to count or
  // refill.
  if (context_.values.filterMode != FilterMode::ProgramsAndLibraries) return;
  countChosenProgramIcons();
  fill_.ResetAlbums();
  fill_.ResetPage();
  fill_.DisplayImages();
}

// ----------------------------------------------------------- folder chooser

void AlbumController::openFolderChooser() {
  // The selection is dropped before the dialog opens, so it is gone even if the user cancels.
  view_.hideSelectionFrame();
  context_.values.currentFile.clear();
  choosers_.chooseFolder(context_.values.albumFolder, listing_.pattern(),
                         [this](const QString& folder) { folderChosen(folder); });
}

void AlbumController::folderChosen(const QString& folder) {
  SharedValues& values = context_.values;
  // The folder is kept with a trailing slash, the same form attachAlbumFolder() gives its
  // replacement.
  values.albumFolder = withTrailingSlash(folder);
  values.currentFile.clear();
  albumsettings::storeAlbumFolder(values.albumFolder);
  listing_.setFolder(values.albumFolder);
  listing_.reread();
  if (values.filterMode == FilterMode::ProgramsAndLibraries) {
    programs_.CalcDir(values.albumFolder, listing_.names());
    if (!programs_.isEmpty()) {
      // As in runProgramFilter(), choices are refused while the first program is selected. The
      // flag is back to true before the count, which lets events run.
      listingReady_ = false;
      programs_.select(0);
      listingReady_ = true;
      countChosenProgramIcons();
    } else {
      view_.setProgramList({}, -1);
      view_.setProgramListShown(false, 0);
      values.iconCount = 0;
    }
  }
  fill_.ResetAlbums();
  fill_.ResetPage();
  fill_.DisplayImages();
  view_.setCountLine(imagesCountText(listing_.count()));
}

// ------------------------------------------------------ refresh and status

void AlbumController::rereadListing() {
  listing_.setFolder(context_.values.albumFolder);
  listing_.reread();
  if (context_.values.filterMode == FilterMode::ProgramsAndLibraries) {
    // The chosen program stays chosen, so that IconCount still belongs to
    // it; only a program that is gone gives way to the first one left.
    const QString chosen = programs_.selected();
    programs_.CalcDir(context_.values.albumFolder, listing_.names());
    // indexOf() gives -1 if the program is no longer in the folder. Programs may have been added
    // or removed, so the old index cannot be reused and the entry is looked up by name.
    const int kept = int(programs_.entries().indexOf(chosen));
    if (kept >= 0) {
      programs_.select(kept);
    } else {
      // The old count belonged to the program that is gone, so it is read again. A list left empty
      // gives 0. For a program that stays, this slow read is spared.
      context_.values.iconCount = chosenProgramIconCount();
    }
    showProgramList();
  }
}

void AlbumController::refillFirstPages() {
  // The listing is renewed before the resets, so that the pages are filled from the names now in
  // the folder.
  rereadListing();
  fill_.ResetAlbums();
  fill_.ResetPage();
  // The refill leaves no slot selected: the status lines no longer describe
  // the image that was (the count line as after a page turn).
  context_.values.currentFile.clear();
  // In the programs filter the listing counts program files rather than the icons on the pages, so
  // the line is left alone.
  if (context_.values.filterMode != FilterMode::ProgramsAndLibraries)
    view_.setCountLine(QString::number(listing_.count()) + QStringLiteral(" files"));
  view_.setFolderLineColors(defaultFolderColors());
  view_.setCountLineColors(defaultCountColors());
  fill_.DisplayImages();
}

void AlbumController::refreshStatus() {
  view_.setFolderLine(fill_.folderShown());
  view_.setCountLine(iconsMaybeInText(context_.values.iconCount, fileNameOfPath(programs_.selected())));
  view_.setFolderLineColors(defaultFolderColors());
  view_.setCountLineColors(defaultCountColors());
}

AlbumActions AlbumController::actions() {
  // Bundles album operations as functions, so that their user needs no access to the controller.
  // Each one captures this controller by pointer and must not be called after it has been
  // destroyed.
  AlbumActions actions;
  actions.applyFilter = [this](FilterMode mode) { applyFilter(mode); };
  actions.rereadListing = [this] {
    rereadListing();
    view_.setCountLine(QString::number(listing_.count()) + QStringLiteral(" files"));
  };
  actions.refillFirstPages = [this] { refillFirstPages(); };
  actions.refreshStatus = [this] { refreshStatus(); };
  actions.setFolderLine = [this](const QString& text) { view_.setFolderLine(text); };
  actions.currentProgram = [this] { return programs_.selected(); };
  actions.removeCurrentProgram = [this] {
    programs_.removeSelected();
    if (!programs_.isEmpty()) {
      showProgramList();
      // The first program left shows its icons from pages "1" and "2".
      chooseProgram(0);
    } else {
      view_.setProgramList({}, -1);
      view_.setProgramListShown(false, 0);
      // The count has to be 0 before the fill below, which is meant to be empty.
      context_.values.iconCount = 0;
      fill_.ResetAlbums();
      fill_.ResetPage();
      // An empty fill ends a fill still running for the dropped program and
      // leaves the labels, cursors and stop button as after any fill.
      fill_.DisplayImages();
    }
    view_.hideSelectionFrame();
  };
  actions.showDeletedPicture = [this](int slot) { fill_.albumSlots().showDeletedPicture(slot); };
  actions.hideSelectionFrame = [this] { view_.hideSelectionFrame(); };
  actions.showStopButton = [this](bool shown) {
    // An earlier stop request is dropped first; otherwise a new run would see it and end at once.
    // After this call stopRequested() reports only requests made since.
    fill_.clearStop();
    view_.setStopButtonShown(shown);
  };
  actions.stopRequested = [this] { return fill_.stopRequested(); };
  return actions;
}

// Counts from slot 0 up to the first one not shown: with slots 0 to 11 shown and slot 12 hidden
// the result is 12, whatever comes after.
int AlbumController::shownSlotCount() const {
  int count = 0;
  while (count < kSlotCount && slotShown(count)) ++count;
  return count;
}

// The slot number alone is not enough, because after a page turn the same slot can hold something
// else. So the entry now in the slot is compared with the current file, and -1 means the selection
// is not on these pages. Icons are named from 1: a slot holding entry 60 must match "icon 61".
int AlbumController::selectedSlotOnPages() const {
  const SharedValues& values = context_.values;
  const int slot = values.selectedSlot;
  if (slot < 0 || slot >= kSlotCount || !slotShown(slot) || values.currentFile.isEmpty()) return -1;
  const QString fileOfSlot = values.filterMode == FilterMode::ProgramsAndLibraries
                                 ? QStringLiteral("icon ") + QString::number(pages().entryOfSlot(slot) + 1)
                                 : values.slotFiles[slot];
  return fileOfSlot == values.currentFile ? slot : -1;
}

void AlbumController::moveSelection(SlotStep step) {
  // While a fill runs the page labels are disabled; so is the turn here.
  const bool turns = !isFilling();
  // During a fill both directions are reported as closed, so a step can still move within the
  // pages but not past their edge.
  const SlotMove move = slotMoveFor(selectedSlotOnPages(), step, shownSlotCount(), turns && pages().canTurnBack(),
                                    turns && pages().canTurnForward());
  if (move.slot < 0) return;
  if (move.turn != SlotMove::Turn::None) {
    // The page number is noted before the turn, because an unchanged number afterwards is the sign
    // that the turn was refused.
    const int leftPage = pages().leftPage();
    move.turn == SlotMove::Turn::Back ? turnBack() : turnForward();
    if (pages().leftPage() == leftPage) return;  // refused (filter 2 with 60 icons or fewer)
  }
  // After a turn fewer slots may be shown than before, so the wanted slot is fitted to those shown
  // now. A negative result selects nothing.
  const int slot = shownSlotNear(move.slot, shownSlotCount());
  if (slot >= 0) selectSlot(slot);
}

void AlbumController::openSelection() {
  // Enter does what a double click on the selected slot does. A selection left behind on other
  // pages opens nothing.
  const int slot = selectedSlotOnPages();
  if (slot >= 0) slotDoubleClicked(slot);
}

void AlbumController::selectWithSpace() {
  // Space only begins a selection, at the first slot. One already on these pages stays where it
  // is, and empty pages are left alone.
  if (selectedSlotOnPages() < 0 && shownSlotCount() > 0) selectSlot(0);
}

}  // namespace gw
