/*
 * Moves pictures between the document and files or the clipboard, and keeps the shared file name
 * and the new-image and changed flags in step with the outcome. Opening picks one source, loads it
 * into icon planes and hands them to the document, falling back to a blank icon. Saving settles
 * the name first, then the depth, and then writes in a way chosen by extension and depth. The
 * picture last opened or pasted is held apart from the document, so edits do not touch it.
 */
#include "editor/DocumentFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/EditorNames.h"
#include "editor/PictureLoader.h"
#include "icons/BmpToIco.h"
#include "icons/ColorDepthPrompt.h"
#include "icons/IconFile.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"

namespace gw::editor {

namespace {

const QString kModule = QStringLiteral("GLYPHED3");
const QString kIconSaveFilter = QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp");
const QString kTemporaryBitmap = QStringLiteral("glyphtmp.bmp");

// The bits per pixel of a bitmap of the preview "at the display's depth".
int bitmapDepthFor(int screenDepth) {
  // Takes the largest listed depth that does not exceed the display's: 32 gives 24, and 15 gives
  // 8.
  for (const int depth : {24, 16, 8, 4, 1})
    if (screenDepth >= depth) return depth;
  return 24;  // depth not known
}

}  // namespace

// The default prompt captures this object and uses its context, so both must still exist when a
// save calls it.
DocumentFiles::DocumentFiles(AppContext& context, EditorDocument& document)
    : context_(context),
      document_(document),
      depthPrompt_([this](int depth) { return GetColorDepth(context_, depth); }) {}

void DocumentFiles::open() {
  SharedValues& values = context_.values;
  QString source;
  // A command line's file wins over the album's and also becomes the edited file name, so that
  // Save writes back to it.
  if (!values.commandLineFile.isEmpty()) {
    values.editFileName = values.commandLineFile;
    source = values.commandLineFile;
  } else if (!values.editFileName.isEmpty() && !values.editNewImage &&
             values.filterMode != FilterMode::ProgramsAndLibraries) {
    source = values.editFileName;
  }
  // Cleared before loading, so that after a failure restoreOriginal() cannot bring back the
  // previous document's file.
  originalFileName_.clear();
  original_ = QImage();
  IconPlanes planes = IconPlanes::blank();
  if (!source.isEmpty()) {
    Outcome<LoadedPicture> loaded = loadPicture(source);
    if (loaded) {
      planes = loaded->planes;
      original_ = loaded->original;
      originalFileName_ = source;
    } else {
      reportOpenFailure(source, loaded.failure(), QStringLiteral("\n\nA new image is opened instead."));
      // The blank icon is a new image: Save asks for a name rather than
      // writing over the file that could not be read. That holds for a
      // command line's file too, so it stops naming the document.
      values.commandLineFile.clear();
      values.editFileName.clear();
      values.editNewImage = true;
    }
  }
  // The snapshot has to follow the adoption, or it would hold the document as it was before this
  // picture.
  document_.adopt(planes);
  document_.takeSnapshot();
}

void DocumentFiles::reportOpenFailure(const QString& path, const Failure& failure, const QString& consequence) {
  context_.prompter.message(
      QStringLiteral("ERROR"),
      QStringLiteral("Cannot open this image file:\n%1\n%2").arg(path, failure.text) + consequence,
      MessageIcon::Critical);
}

SaveResult DocumentFiles::save() {
  SharedValues& values = context_.values;
  // A cancelled name leaves a new image new, so it is still "untitled".
  if (isUntitled(values.editFileName) && !askSaveName()) return SaveResult::NotWritten;
  // Reached only with a name settled, so the image stops being new even if the depth prompt is
  // then cancelled or the write fails.
  values.editNewImage = false;
  const SaveResult result = writeFile();
  if (result == SaveResult::Written) values.imageChanged = false;
  return result;
}

SaveResult DocumentFiles::saveAs() {
  SharedValues& values = context_.values;
  values.editNewImage = true;
  if (!askSaveName()) return SaveResult::NotWritten;
  const SaveResult result = writeFile();
  if (result == SaveResult::Written) values.imageChanged = false;
  return result;
}

bool DocumentFiles::askSaveName() {
  FileRequest request;
  request.filter = kIconSaveFilter;
  request.overwritePrompt = true;
  const std::optional<QString> chosen = context_.prompter.saveFile(request);
  // An empty name counts as a cancelled dialog, so the current file name survives both.
  if (!chosen || chosen->isEmpty()) return false;
  context_.values.editFileName = *chosen;
  return true;
}

SaveResult DocumentFiles::writeFile() {
  const int depth = depthPrompt_(4);
  // No depth means nothing is written, and the album is not asked to refresh.
  if (depth == 0) return SaveResult::NotWritten;
  const Status written = writeTo(context_.values.editFileName, depth);
  // Set before the result is looked at, so a failed write refreshes the album too.
  context_.values.albumNeedsRefresh = true;
  if (written) return SaveResult::Written;
  const Failure& failure = written.failure();
  // A file access error, which writeTo() also returns for an empty path, gets a short message;
  // other failures are reported with the module and routine name.
  if (failure.number == err::PathFileAccess)
    context_.prompter.message(QStringLiteral("SAVE ERROR"), QStringLiteral("Error writing file."),
                              MessageIcon::Critical);
  else
    reportUnexpected(context_.prompter, context_.desktop, kModule, QStringLiteral("C_Save2"), failure);
  return SaveResult::Failed;
}

Status DocumentFiles::writeTo(const QString& path, int depth) const {
  if (path.isEmpty()) return Failure::of(err::PathFileAccess);
  if (extensionOf(path) == QLatin1String("ico")) {
    // Up to 4 bits the colour and mask planes are written directly. Deeper icons start from the
    // preview, which is saved as a temporary bitmap at the chosen depth and then converted; if
    // that bitmap cannot be saved, the target is not touched.
    if (depth <= 4) {
      const IconPlanes& icon = document_.editingIcon();
      return writeIcon4WithMask(icon.color, icon.mask, path);
    }
    const QString bitmap = userWorkFile(kTemporaryBitmap);
    if (const Status saved = saveImage(document_.preview(), bitmap, format::WindowsBitmap, depth); !saved) return saved;
    return BMPtoICO(bitmap, path);
  }
  // Here the depth follows the display instead of the answer to the prompt.
  return saveImage(document_.preview(), path, format::WindowsBitmap, bitmapDepthFor(context_.desktop.writerDepth()));
}

bool DocumentFiles::restoreOriginal() {
  if (isUntitled(originalFileName_)) return false;
  // Reads the file as it is on disk now. After a paste this is still the opened file, not the
  // pasted picture.
  Outcome<LoadedPicture> loaded = loadPicture(originalFileName_);
  if (!loaded) {
    reportOpenFailure(originalFileName_, loaded.failure(), QString());
    return false;
  }
  document_.adopt(loaded->planes);
  return true;
}

void DocumentFiles::copyToClipboard() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setImage(document_.preview());
}

bool DocumentFiles::pasteFromClipboard() {
  const QImage image = QGuiApplication::clipboard()->image();
  // Tested before anything is assigned, so a failed paste leaves the document and the original
  // picture as they were.
  if (image.isNull()) {
    context_.desktop.beep();
    return false;
  }
  const LoadedPicture picture = pictureFromImage(image);
  original_ = picture.original;
  document_.adopt(picture.planes);
  context_.values.imageChanged = true;
  return true;
}

}  // namespace gw::editor
