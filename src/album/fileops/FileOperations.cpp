/*
 * Carries out copy, move and rename on the file named by the shared currentFile value. Each menu
 * handler first refuses in the program filter; copy and move then go through CopyOrMoveImage,
 * which asks for a target, transfers the file and reports back, while rename runs its own prompt
 * loop. The handlers alone decide whether the album is rebuilt, from the returned status and
 * refresh flag or from the outcome of the rename. Transfers are delegated to copyFileSafely and
 * moveFileSafely, whose failures are shown to the user here.
 */
#include "album/fileops/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include "album/fileops/DialogFilter.h"
#include "album/fileops/SafeMove.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "platform/SafeReplace.h"
#include "settings/Settings.h"

namespace gw {

namespace {

const QString kFyi = QStringLiteral("FYI");
const QString kSelectFirst = QStringLiteral("(Click on an image to select it first)");

// An absolute, cleaned path, so that two spellings of one place compare
// equal. Paths are compared exactly: names are case-sensitive here.
QString normalPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Normalised before the last part is cut off, so "/a/./b/x.ico" and "/a/b/y.ico" both give "/a/b".
QString folderPart(const QString& path) { return QFileInfo(normalPath(path)).absolutePath(); }

// The remembered folder as the dialog's initial folder: without its trailing
// '/', except for the root itself.
QString initialFolderOf(const QString& stored) {
  // "/pics/" becomes "/pics"; the length test keeps "/" from turning into an empty string.
  if (stored.size() > 1 && stored.endsWith(QLatin1Char('/'))) return stored.chopped(1);
  return stored;
}

}  // namespace

// The context is held by reference and must outlive this object; the actions are owned.
FileOperations::FileOperations(AppContext& context, AlbumActions actions)
    : context_(context), actions_(std::move(actions)) {}

// True means the user has already been told, so the caller just returns.
bool FileOperations::refusedInProgramFilter(const QString& text) {
  if (context_.values.filterMode != FilterMode::ProgramsAndLibraries) return false;
  context_.prompter.message(kFyi, text, MessageIcon::Warning);
  return true;
}

void FileOperations::mnuCopyFile_Click() {
  if (refusedInProgramFilter(QStringLiteral("Cannot copy icons inside DLL/EXE files!"))) return;
  const CopyOrMoveResult result = CopyOrMoveImage(CopyMode::Copy);
  // A cancelled or refused copy leaves refresh false, so the listing stays as it is.
  if (result.refresh) actions_.rebuildAfterFileChange(context_.values.filterMode);
}

void FileOperations::mnuMoveFile_Click() {
  if (refusedInProgramFilter(QStringLiteral("Cannot move icons inside DLL/EXE files!"))) return;
  const CopyOrMoveResult result = CopyOrMoveImage(CopyMode::Move);
  // Done means the transfer was attempted, not that it succeeded: a failed move also rebuilds the
  // listing.
  if (result.status != TransferStatus::Done) return;
  actions_.rebuildAfterFileChange(context_.values.filterMode);
}

CopyOrMoveResult FileOperations::CopyOrMoveImage(CopyMode mode) {
  CopyOrMoveResult result;
  SharedValues& values = context_.values;
  Prompter& prompter = context_.prompter;
  if (values.currentFile.isEmpty()) {
    prompter.message(kFyi, QStringLiteral("No image to copy or move!\n") + kSelectFirst, MessageIcon::Warning);
    // A refusal: the move does not rebuild the album for it.
    result.status = TransferStatus::Refused;
    return result;
  }

  const bool copying = mode == CopyMode::Copy;
  const settings::Setting& remembered = copying ? settings::CopyDir : settings::MoveDir;
  // A copy of the path, so the messages and the transfer keep naming this file even if the shared
  // value changes meanwhile.
  const QString source = values.currentFile;

  FileRequest request;
  request.title = (copying ? QStringLiteral("Copy ") : QStringLiteral("Move ")) + source + QStringLiteral(" to");
  request.filter = GetDialogFilter(extensionOf(source));
  request.initialFolder = initialFolderOf(settings::read(remembered));
  request.fileName = fileNameOfPath(source);
  request.overwritePrompt = true;
  request.pathMustExist = true;
  const std::optional<QString> chosen = prompter.saveFile(request);
  if (!chosen) {
    result.status = TransferStatus::Cancelled;
    return result;
  }
  const QString target = *chosen;

  // Only a copy into the source's own folder changes the listing: "/p/a.ico" to "/p/b.ico"
  // refreshes, to "/q/a.ico" does not.
  if (copying) {
    result.refresh = folderPart(source) == folderPart(target);
  } else {
    // Checked before the transfer, so moving a file onto itself never reaches moveFileSafely.
    // Symbolic links are not resolved by this comparison.
    if (normalPath(source) == normalPath(target)) {
      prompter.message(kFyi, QStringLiteral("Cannot move the same file to the same directory."), MessageIcon::Warning);
      result.status = TransferStatus::Refused;
      return result;
    }
    result.refresh = true;
  }

  if (copying) {
    const Status copied = copyFileSafely(source, target);
    result.copied = copied.ok();
    if (!copied)
      prompter.message(QStringLiteral("WARNING"),
                       QStringLiteral("Cannot copy ") + source + QStringLiteral(" to ") + target +
                           QStringLiteral(".\n") + copied.failure().text,
                       MessageIcon::Warning);
  } else {
    const Outcome<MoveResult> moved = moveFileSafely(source, target);
    result.copied = moved.ok();
    if (!moved)
      prompter.message(QStringLiteral("WARNING"),
                       QStringLiteral("Cannot move ") + source + QStringLiteral(" to ") + target +
                           QStringLiteral(".\n") + moved.failure().text,
                       MessageIcon::Warning);
  }

  // Reached after a failed transfer too, but not after a cancel or a refusal, which return earlier
  // and keep the old folder.
  settings::write(remembered, withTrailingSlash(prompter.currentFolder()));
  return result;
}

void FileOperations::mnuRenameFile_Click() {
  if (refusedInProgramFilter(QStringLiteral("Cannot rename icons inside DLL/EXE files!"))) return;
  SharedValues& values = context_.values;
  Prompter& prompter = context_.prompter;
  if (values.currentFile.isEmpty()) {
    prompter.message(kFyi, QStringLiteral("No file to rename!\n") + kSelectFirst, MessageIcon::Warning);
    return;
  }
  const QString source = values.currentFile;
  const QString prompt = QStringLiteral("Rename ") + fileNameOfPath(source) + QStringLiteral(" to");

  for (;;) {
    const std::optional<QString> answer = prompter.input(QStringLiteral("FILE RENAME"), prompt, QString());
    // Cancelling and confirming an empty name both end the command without a change.
    if (!answer || answer->isEmpty()) return;

    // A bare name lands in the folder the last file dialog left behind, or
    // beside the file when no dialog has been used yet.
    QString base = prompter.currentFolder();
    if (base.isEmpty()) base = QFileInfo(source).absolutePath();
    // An absolute answer replaces the base; a relative one may climb out of it: "../b.ico" under
    // "/p/q" gives "/p/b.ico".
    const QString target = QDir::cleanPath(QDir(base).absoluteFilePath(*answer));

    // exists() follows links and is false for a dangling one, so isSymLink() is needed to keep
    // such a link's name from counting as free.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
      const Answer again = prompter.message(QStringLiteral("WARNING!"), *answer + QStringLiteral(" already exists"),
                                            MessageIcon::Critical, Buttons::RetryCancel);
      // Retry asks for a name again, starting from an empty field.
      if (again == Answer::Retry) continue;
      return;
    }
    const Outcome<MoveResult> moved = moveFileSafely(source, target);
    if (!moved) {
      reportUnexpected(prompter, context_.desktop, QStringLiteral("GLYPHW1"), QStringLiteral("mnuRenameFile_Click"),
                       moved.failure());
      return;
    }
    actions_.rebuildAfterFileChange(values.filterMode);
    return;
  }
}

}  // namespace gw
