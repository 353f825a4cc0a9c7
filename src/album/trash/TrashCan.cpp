/*
 * Keeps a list of image paths to delete and removes the files only after a Yes. DeleteImage adds a
 * path or, when it is already listed, opens the trash window, which calls back into removeEntry
 * and EmptyTrash. Both announce the changed list through entriesChanged. The shared trashEmptied
 * value carries the outcome from EmptyTrash back to openTrashWindow, which waits in exec
 * meanwhile.
 */
#include "album/trash/TrashCan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "album/trash/TrashWindow.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"

namespace gw {

namespace {

const QString kWarningTitle = QStringLiteral("WARNING!");

// Paths are compared as text: a relative path becomes absolute and "/a/../b.bmp" becomes "/b.bmp",
// but symbolic links are not resolved and upper and lower case stay different.
QString normalPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Deletes one file; the reason it could not be deleted, or empty.
QString deleteFile(const QString& path) {
  const QFileInfo info(path);
  // exists() follows a symbolic link and is false when the link's target is gone; the second test
  // lets such a link be deleted all the same.
  if (!info.exists() && !info.isSymLink()) return standardErrorText(err::FileNotFound);
  if (!QFile::remove(path)) return standardErrorText(err::PathFileAccess);
  return QString();
}

}  // namespace

TrashCan::TrashCan(AppContext& context, AlbumActions actions, QWidget* windowParent)
    : context_(context), actions_(std::move(actions)), windowParent_(windowParent) {}

TrashCan::~TrashCan() = default;

bool TrashCan::contains(const QString& path) const {
  if (path.isEmpty()) return false;
  const QString wanted = normalPath(path);
  for (const QString& entry : entries_)
    if (normalPath(entry) == wanted) return true;
  return false;
}

QString TrashCan::captionText(int count, bool emptiedByRemoval) {
  const QString number = QLatin1Char(' ') + QString::number(count);
  const bool singular = count == 1 || (count == 0 && emptiedByRemoval);
  return number + (singular ? QStringLiteral(" item") : QStringLiteral(" items"));
}

TrashWindow& TrashCan::window() {
  // window_ turns null when the parent deletes the trash window, so a later call builds a new one.
  // Without a parent, ownedWindow_ deletes it together with the trash can.
  if (!window_) {
    if (windowParent_) {
      window_ = new TrashWindow(*this, windowParent_);
    } else {
      ownedWindow_ = std::make_unique<TrashWindow>(*this, nullptr);
      window_ = ownedWindow_.get();
    }
  }
  return *window_;
}

void TrashCan::append(const QString& path) {
  entries_.append(path);
  emit entriesChanged();
  emit fullChanged(true);
}

void TrashCan::DeleteImage() {
  SharedValues& values = context_.values;
  if (values.currentFile.isEmpty()) {
    context_.prompter.message(QStringLiteral("FYI"),
                              QStringLiteral("No image to delete!\n(Click on an image to select it first)"),
                              MessageIcon::Warning);
    return;
  }
  // This check stands before the filter test, so deleting a program file needs a selected slot as
  // well.
  if (values.selectedSlot < 0) return;

  if (values.filterMode == FilterMode::ProgramsAndLibraries) {
    deleteProgramFile();
    return;
  }

  if (values.selectedSlot >= values.slotFiles.size()) return;
  const QString path = values.slotFiles.at(values.selectedSlot);
  if (path.isEmpty()) return;
  // append is reached only past this check, so no path is listed twice; deleting a trashed image
  // again shows the list instead.
  if (contains(path)) {
    openTrashWindow();
    return;
  }
  append(path);
  if (actions_.showDeletedPicture) actions_.showDeletedPicture(values.selectedSlot);
  actions_.run(actions_.hideSelectionFrame);
}

void TrashCan::deleteProgramFile() {
  const QString program = actions_.program();
  if (program.isEmpty()) return;
  const Answer sure = context_.prompter.message(
      kWarningTitle, QStringLiteral("Are you sure you want to delete ") + program, MessageIcon::None, Buttons::YesNo);
  if (sure != Answer::Yes) return;

  // A program file that is still there after a failed deletion stays listed.
  if (!QFile::remove(program) && QFileInfo::exists(program)) {
    reportUnexpected(context_.prompter, context_.desktop, QStringLiteral("GLYPHW1"), QStringLiteral("Picture3_Click"),
                     Failure::of(err::PathFileAccess));
    return;
  }
  // Also reached when remove failed because the file was already gone, so its entry leaves the
  // listing too.
  actions_.run(actions_.removeCurrentProgram);
}

void TrashCan::openTrashWindow() {
  SharedValues& values = context_.values;
  // A true left over from an earlier visit would refill the album even after a cancel, so the
  // value is cleared before exec starts.
  values.trashEmptied = false;
  TrashWindow& trash = window();
  trash.exec();
  if (values.trashEmptied) actions_.run(actions_.refillFirstPages);
}

void TrashCan::removeEntry(int row) {
  // A row of -1, which QListWidget gives for an item it does not hold, ends here without a signal.
  if (row < 0 || row >= entries_.size()) return;
  entries_.removeAt(row);
  context_.values.albumNeedsRefresh = true;
  emit entriesChanged();
  if (entries_.isEmpty()) emit fullChanged(false);
}

QStringList TrashCan::deleteListedFiles() {
  QStringList failed;
  QStringList kept;
  // entries_ stays untouched during the loop, so the indexes hold. Prepending undoes the backward
  // order: if A and C of A, B, C fail, C is handled first, yet both lists end as A, C. A file that
  // is already gone counts as a failure and keeps its entry.
  for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
    const QString reason = deleteFile(entries_.at(i));
    if (reason.isEmpty()) continue;
    failed.prepend(entries_.at(i) + QStringLiteral("  (") + reason + QLatin1Char(')'));
    kept.prepend(entries_.at(i));
  }
  // The new list must be in place before the signal, because the trash window reads entries() in
  // answer to it.
  entries_ = kept;
  emit entriesChanged();
  return failed;
}

void TrashCan::reportUndeleted(const QStringList& lines) {
  if (lines.isEmpty()) return;
  context_.desktop.beep();
  context_.prompter.message(QStringLiteral("WARNING"),
                            (lines.size() == 1 ? QStringLiteral("This image could not be deleted:\n")
                                               : QStringLiteral("These images could not be deleted:\n")) +
                                lines.join(QLatin1Char('\n')),
                            MessageIcon::Warning);
}

EmptyResult TrashCan::EmptyTrash() {
  const qsizetype count = entries_.size();
  const QString question =
      QString::number(count) + (count == 1 ? QStringLiteral(" image will be permanently deleted.  Are you sure?")
                                           : QStringLiteral(" images will be permanently deleted.  Are you sure?"));
  if (context_.prompter.message(kWarningTitle, question, MessageIcon::Critical, Buttons::YesNo) != Answer::Yes)
    return EmptyResult::Kept;

  const QStringList failed = deleteListedFiles();
  // Set even when some files stayed, so openTrashWindow refills the album after a partial emptying
  // too.
  context_.values.trashEmptied = true;
  actions_.run(actions_.rereadListing);
  reportUndeleted(failed);
  // With entries left, fullChanged is not emitted and the toolbar goes on showing a full trash
  // can.
  if (!entries_.isEmpty()) return EmptyResult::PartlyEmptied;
  emit fullChanged(false);
  return EmptyResult::Emptied;
}

void TrashCan::askOnExit() {
  if (entries_.isEmpty()) return;
  const Answer empty = context_.prompter.message(
      kWarningTitle,
      QStringLiteral("Empty the trash can?\n(NOTE: All images in the trash can will be permanently deleted.)"),
      MessageIcon::None, Buttons::YesNo);
  if (empty == Answer::Yes) reportUndeleted(deleteListedFiles());
  // Drops the entries whether the answer was No, which leaves the files on disk, or some deletions
  // failed.
  entries_.clear();
  emit entriesChanged();
}

}  // namespace gw
