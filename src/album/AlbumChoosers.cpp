/*
 * Answers two questions for the album, which file type and which folder, through a replacement
 * function if one is set and through a dialog otherwise. The dialogs are built on first use and
 * held by guarded pointers, so a deleted one reads as null and is built anew. The folder dialog
 * can itself open the file-type dialog, and both routes share one instance.
 */
#include "album/AlbumChoosers.h"

#include "album/DriveAssignments.h"
#include "album/FileExtension.h"

namespace gw {

AlbumChoosers::AlbumChoosers(SharedValues& values) : values_(values) {}

AlbumChoosers::~AlbumChoosers() = default;

std::optional<QString> AlbumChoosers::chooseFileType() {
  if (chooseFileType_) return chooseFileType_();
  return askFileType();
}

void AlbumChoosers::chooseFolder(const QString& folder, const QString& pattern,
                                 const std::function<void(const QString&)>& accept) {
  if (chooseFolder_) {
    chooseFolder_(folder, pattern, accept);
    return;
  }
  askFolder(folder, pattern, accept);
}

std::optional<QString> AlbumChoosers::askFileType() {
  if (!fileTypeDialog_) fileTypeDialog_ = new FileExtension(dialogParent_);
  const std::optional<QString> chosen = fileTypeDialog_->choose();
  if (fileTypeDialog_->wasClosed()) fileTypeDialog_->deleteLater();
  return chosen;
}

void AlbumChoosers::askFolder(const QString& folder, const QString& pattern,
                              const std::function<void(const QString&)>& accept) {
  // Kept in a member because the handler below is installed once, when the dialog is built, while
  // each call brings its own accept function.
  accept_ = accept;
  if (!folderDialog_) {
    folderDialog_ = new DriveAssignments(dialogParent_);
    folderDialog_->setAcceptHandler([this](const QString& chosen) {
      if (accept_) accept_(chosen);
    });
    folderDialog_->setAlbumFolderSource([this] { return values_.albumFolder; });
    // "Files of &Type": the file-type dialog's options change the chooser's
    // file list at once.
    folderDialog_->setFileTypeHandler([this] {
      if (!fileTypeDialog_) fileTypeDialog_ = new FileExtension(dialogParent_);
      QPointer<DriveAssignments> chooser = folderDialog_;
      // Connected only while choose() runs, so a pattern applied at another time does not reach
      // the folder chooser.
      const QMetaObject::Connection live =
          QObject::connect(fileTypeDialog_, &FileExtension::patternApplied, chooser,
                           [chooser](const QString& chosenPattern) { chooser->setPattern(chosenPattern); });
      fileTypeDialog_->choose();
      QObject::disconnect(live);
      if (fileTypeDialog_->wasClosed()) fileTypeDialog_->deleteLater();
    });
  }
  folderDialog_->setPattern(pattern);
  folderDialog_->setFolder(folder);
  folderDialog_->exec();
}

}  // namespace gw
