/*
 * Runs the file dialogs around the one step a subclass supplies, askFile(). The fields a request
 * sets are first written into fileState_, and the merged result is shown. The answer is then given
 * its extension, made absolute and checked; a failed check leads to a message and a new question.
 * An accepted path leaves its folder and name in fileState_ for the next dialog.
 */
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace gw {

QString withDefaultExtension(const QString& name, const QString& defaultExtension) {
  const QString extension = defaultExtension.left(3);
  if (extension.isEmpty() || name.isEmpty()) return name;
  const QString fileName = QFileInfo(name).fileName();
  // Only the last part of the path is searched for a dot, so "a.b/name" still gets its extension,
  // while "name." is left alone.
  if (fileName.contains(QLatin1Char('.'))) return name;
  return name + QLatin1Char('.') + extension.toLower();
}

std::optional<QString> Prompter::saveFile(const FileRequest& request) { return runFileDialog(FileMode::Save, request); }

std::optional<QString> Prompter::openFile(const FileRequest& request) { return runFileDialog(FileMode::Open, request); }

std::optional<QString> Prompter::saveFileInOwnDialog(const FileRequest& request) {
  const FileDialogState shared = fileState_;
  FileRequest own = request;
  // Set to empty rather than left unset, because runFileDialog() fills unset fields from the
  // shared state.
  if (!own.defaultExtension) own.defaultExtension = QString();
  if (!own.fileName) own.fileName = QString();
  const std::optional<QString> chosen = runFileDialog(FileMode::Save, own);
  const QString folder = fileState_.folder;
  fileState_ = shared;
  // The folder survives even a cancelled dialog, where it may be the request's own initial folder.
  fileState_.folder = folder;
  return chosen;
}

std::optional<QString> Prompter::runFileDialog(FileMode mode, const FileRequest& request) {
  // Stored before the user is asked, so these values stay in the shared state when the dialog is
  // cancelled.
  if (request.defaultExtension) fileState_.defaultExtension = *request.defaultExtension;
  if (request.initialFolder) fileState_.folder = *request.initialFolder;
  if (request.fileName) fileState_.fileName = *request.fileName;

  FileRequest merged = request;
  merged.defaultExtension = fileState_.defaultExtension;
  merged.initialFolder = fileState_.folder;
  merged.fileName = fileState_.fileName;

  // Each round shows the same merged request again, not the name that was just refused. The loop
  // ends with an accepted path or with a cancelled or blank answer.
  for (;;) {
    const std::optional<QString> typed = askFile(mode, merged);
    if (!typed || typed->trimmed().isEmpty()) return std::nullopt;

    // The extension is added before the checks below, so they test the file that would really be
    // used: "pic" with "ICO;BMP" is looked up as "pic.ico".
    QString path = withDefaultExtension(*typed, fileState_.defaultExtension);
    if (QFileInfo(path).isRelative()) {
      const QString base = fileState_.folder.isEmpty() ? QDir::currentPath() : fileState_.folder;
      path = QDir(base).absoluteFilePath(path);
    }
    path = QDir::cleanPath(path);
    const QFileInfo info(path);

    if (request.pathMustExist && !info.absoluteDir().exists()) {
      message(request.title,
              info.absolutePath() + QStringLiteral("\nPath does not exist.\nCheck the path and try again."),
              MessageIcon::Warning, Buttons::Ok);
      continue;
    }
    if (mode == FileMode::Open && !info.exists()) {
      message(request.title, info.fileName() + QStringLiteral("\nFile not found.\nCheck the file name and try again."),
              MessageIcon::Warning, Buttons::Ok);
      continue;
    }
    if (mode == FileMode::Save && request.overwritePrompt && info.exists()) {
      // Any answer but Yes returns to the dialog instead of cancelling the save.
      if (message(request.title, path + QStringLiteral(" already exists.\nDo you want to replace it?"),
                  MessageIcon::Warning, Buttons::YesNo) != Answer::Yes)
        continue;
    }
    fileState_.folder = info.absolutePath();
    fileState_.fileName = info.fileName();
    return path;
  }
}

}  // namespace gw
