/*
 * Runs the filling and turning of the two album pages and keeps labels, cursors, stop button and
 * folder line in step with it. DisplayImages and turn put the view into its loading state, then
 * fillSlots moves results from the source into the slots one by one, letting events run in
 * between. Those events can request a stop or start another fill, so a generation number tells an
 * older loop that it has been replaced.
 */
#include "album/PageFill.h"

#include "platform/Desktop.h"

namespace gw {

PageFill::PageFill(AppContext& context, AlbumView& view, const FolderListing& listing, const ProgramList& programs,
                   std::unique_ptr<ThumbnailSource> source, std::function<bool(const QString&)> isTrashed)
    : context_(context),
      view_(view),
      listing_(listing),
      programs_(programs),
      source_(std::move(source)),
      isTrashed_(std::move(isTrashed)),
      slots_(context, view, [this] { return stopRequested_; }) {}

PageFill::~PageFill() = default;

void PageFill::ResetPage() {
  view_.hideSelectionFrame();
  stopRequested_ = false;
  slots_.clear();
}

void PageFill::ResetAlbums() {
  stopRequested_ = false;
  pages_.ResetAlbums();
  applyPageCursors();
  view_.setPageLabels(pages_.leftLabel(), pages_.rightLabel());
}

void PageFill::applyPageCursors() {
  view_.setPageCursor(PageSide::Left, pages_.canTurnBack() ? PageCursor::TurnBack : PageCursor::NoTurn);
  view_.setPageCursor(PageSide::Right, pages_.canTurnForward() ? PageCursor::TurnForward : PageCursor::NoTurn);
}

qint64 PageFill::entryCount() const {
  return context_.values.filterMode == FilterMode::ProgramsAndLibraries ? qint64(context_.values.iconCount)
                                                                        : qint64(listing_.count());
}

// Under the program filter all entries share the chosen program's path, and jobFor tells them
// apart by icon index. Otherwise the name is appended as it is, so the album folder must already
// end in a separator.
QString PageFill::entryPath(qint64 entry) const {
  if (context_.values.filterMode == FilterMode::ProgramsAndLibraries) return programs_.selected();
  return context_.values.albumFolder + listing_.name(int(entry));
}

QString PageFill::folderShown() const {
  // The length test keeps the root "/" whole, while "/a//" becomes "/a".
  QString folder = listing_.folder();
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

// A stop request still set from before would end this fill before its first thumbnail, so it has
// to be cleared first, as ResetPage and ResetAlbums do.
void PageFill::DisplayImages() {
  view_.setPageLabelsEnabled(false);
  view_.setPageLabels(QStringLiteral("1"), QStringLiteral("2"));
  view_.setStopButtonShown(true);
  slots_.beginFill();
  view_.setFolderLine(QStringLiteral("Loading ") + slots_.lastLoadedPath() + QStringLiteral("..."));
  pages_.beginFirstPages();
  fillAndFinish();
}

bool PageFill::fillAndFinish() {
  // After a takeover the view and the page state belong to the newer fill, so none of the closing
  // steps may run here.
  if (!fillSlots()) return false;
  pages_.finishFill(entryCount());
  applyPageCursors();
  view_.setStopButtonShown(false);
  view_.setPageLabelsEnabled(true);
  view_.setFolderLine(folderShown());
  return true;
}

void PageFill::turnBack() { turn(false); }
void PageFill::turnForward() { turn(true); }

void PageFill::turn(bool forward) {
  // A turn during a fill is dropped; DisplayImages has no such test and can replace a running
  // fill.
  if (filling_) return;
  if (context_.values.filterMode == FilterMode::ProgramsAndLibraries && context_.values.iconCount <= kSlotCount) return;
  if (forward ? !pages_.canTurnForward() : !pages_.canTurnBack()) return;
  ResetPage();
  view_.setPageLabelsEnabled(false);
  view_.setStopButtonShown(true);
  if (forward) {
    // The new pair starts at the next unloaded entry: after a stop at 12 entries, pages 3 and 4
    // begin with entry 12.
    pages_.turnForward();
  } else {
    pages_.turnBack();
  }
  view_.setPageLabels(pages_.leftLabel(), pages_.rightLabel());
  applyPageCursors();
  view_.setFolderLine(QStringLiteral("Loading ") + slots_.lastLoadedPath() + QStringLiteral("..."));
  if (!fillAndFinish()) return;
  if (context_.values.filterMode != FilterMode::ProgramsAndLibraries)
    view_.setCountLine(QString::number(listing_.count()) + QStringLiteral(" files"));
}

ThumbnailJob PageFill::jobFor(qint64 entry) const {
  ThumbnailJob job;
  job.path = entryPath(entry);
  if (context_.values.filterMode == FilterMode::ProgramsAndLibraries) {
    job.kind = ThumbnailJobKind::ProgramIcon;
    job.iconIndex = int(entry);
  } else if (isTrashed_(job.path)) {
    job.kind = ThumbnailJobKind::Skip;
  }
  return job;
}

bool PageFill::fillSlots() {
  const quint64 generation = ++fillGeneration_;
  const qint64 count = entryCount();
  std::vector<ThumbnailJob> jobs;
  // At most one job per free slot: with 75 entries the first pair gets 60 jobs, the second 15.
  for (qint64 entry = pages_.nextEntry(); entry < count && qint64(jobs.size()) < kSlotCount - pages_.filledCount();
       ++entry)
    jobs.push_back(jobFor(entry));
  filling_ = true;
  BusyPointer busy;
  source_->begin(jobs);
  int taken = 0;
  while (!stopRequested_ && pages_.wantsMore(count) && taken < int(jobs.size())) {
    const int slot = pages_.filledCount();
    const ThumbnailJob& job = jobs[size_t(taken)];
    ThumbnailResult result = source_->take(taken++);
    // Leaves without cancel() and with filling_ untouched, since both now concern the newer fill.
    if (generation != fillGeneration_) return false;  // a newer fill took over
    slots_.LoadThumbNail(job, slot, std::move(result));
    if (generation != fillGeneration_) return false;
    pages_.entryLoaded();
    if (pages_.pagesFull()) break;
    context_.desktop.letEventsRun();
    if (generation != fillGeneration_) return false;
  }
  source_->cancel();
  filling_ = false;
  return true;
}

}  // namespace gw
