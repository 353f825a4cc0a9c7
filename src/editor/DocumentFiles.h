#pragma once
// The document's files: opening from the command line or the album's
// hand-over, Save and Save As with their three ways of writing, restoring
// the original picture, and the clipboard.

#include <QImage>
#include <QString>
#include <functional>

#include "editor/EditorDocument.h"
#include "platform/Failure.h"
#include "settings/AppContext.h"

namespace gw::editor {

enum class SaveResult { Written, NotWritten, Failed };

class DocumentFiles {
 public:
  DocumentFiles(AppContext& context, EditorDocument& document);

  // The depth prompt (GetColorDepth by default; 0 means no answer).
  void setDepthPrompt(std::function<int(int defaultDepth)> prompt) { depthPrompt_ = std::move(prompt); }

  // Chooses the source (command line, else the album's file by filter
  // mode, else a new image), makes it the document and takes the first
  // snapshot. A file that cannot be read is reported and the editor opens
  // on the blank icon.
  void open();
  const QString& originalFileName() const { return originalFileName_; }
  // The picture as opened or pasted (null for a new image).
  const QImage& originalPicture() const { return original_; }

  // Save: asks for a name first when the image is untitled. The image
  // counts as unchanged again only once a file was written.
  SaveResult save();
  // Save As: always asks for a name.
  SaveResult saveAs();
  // The shared save dialog; false when cancelled (EditFileName unchanged).
  bool askSaveName();
  // Asks for the depth and writes EditFileName.
  SaveResult writeFile();

  // Loads the original file again into the document; false when there is
  // none (a new image) or it cannot be read (reported).
  bool restoreOriginal();
  void copyToClipboard() const;
  // False (with a beep) when the clipboard holds no picture.
  bool pasteFromClipboard();

 private:
  Status writeTo(const QString& path, int depth) const;
  void reportOpenFailure(const QString& path, const Failure& failure, const QString& consequence);

  AppContext& context_;
  EditorDocument& document_;
  std::function<int(int)> depthPrompt_;
  QString originalFileName_;
  QImage original_;
};

}  // namespace gw::editor
