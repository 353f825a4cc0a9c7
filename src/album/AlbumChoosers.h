#pragma once
// The album's two dialogs behind choosers that tests and other windows can
// replace: the file-type dialog of "Show &Only..." and the folder chooser of
// "Change directory". Unset, the program's own dialogs are shown, parented
// to the dialog parent, and kept for the next opening.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "settings/SharedValues.h"

class QWidget;

namespace gw {

class DriveAssignments;
class FileExtension;

class AlbumChoosers {
 public:
  // The chosen pattern; nullopt when cancelled.
  using FileTypeChooser = std::function<std::optional<QString>()>;
  // Opens on the folder with the file list under the pattern and returns
  // when it closes; OK runs accept with the chosen folder while it is open.
  using FolderChooser = std::function<void(const QString& folder, const QString& pattern,
                                           const std::function<void(const QString&)>& accept)>;

  explicit AlbumChoosers(SharedValues& values);
  ~AlbumChoosers();
  AlbumChoosers(const AlbumChoosers&) = delete;
  AlbumChoosers& operator=(const AlbumChoosers&) = delete;

  void setDialogParent(QWidget* parent) { dialogParent_ = parent; }
  void setFileTypeChooser(FileTypeChooser choose) { chooseFileType_ = std::move(choose); }
  void setFolderChooser(FolderChooser choose) { chooseFolder_ = std::move(choose); }

  std::optional<QString> chooseFileType();
  void chooseFolder(const QString& folder, const QString& pattern, const std::function<void(const QString&)>& accept);

 private:
  std::optional<QString> askFileType();
  void askFolder(const QString& folder, const QString& pattern, const std::function<void(const QString&)>& accept);

  SharedValues& values_;
  FileTypeChooser chooseFileType_;
  FolderChooser chooseFolder_;
  QPointer<QWidget> dialogParent_;
  QPointer<FileExtension> fileTypeDialog_;
  QPointer<DriveAssignments> folderDialog_;
  std::function<void(const QString&)> accept_;
};

}  // namespace gw
