#pragma once
// The folder chooser "Image Folder": the drive list (mounted volumes), the
// folder tree of the chosen drive, the files of the chosen folder under the
// current pattern, OK and Cancel, and the menu entry "Files of &Type". OK
// hands the folder to the album, which is rebuilt while the lists are
// disabled; Cancel returns to the album's folder. Both hide the chooser.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;
class QAction;

namespace gw {

class DriveAssignments : public QDialog {
  Q_OBJECT

 public:
  explicit DriveAssignments(QWidget* parent = nullptr);

  // Points the drive list at the volume holding the folder and the folder
  // tree at the folder itself.
  void setFolder(const QString& folder);
  // The folder tree's path, without a trailing '/' (the root stays "/").
  QString folder() const { return folder_; }
  // The file list's pattern.
  void setPattern(const QString& pattern);
  QString pattern() const { return pattern_; }
  QStringList fileNames() const;

  // OK: the album takes the folder (runs while the lists are disabled).
  void setAcceptHandler(std::function<void(const QString& folder)> handler) { onAccept_ = std::move(handler); }
  // Cancel: the folder the chooser returns to.
  void setAlbumFolderSource(std::function<QString()> source) { albumFolder_ = std::move(source); }
  // "Files of &Type": opens the file-type dialog; its options call setPattern.
  void setFileTypeHandler(std::function<void()> handler) { onFileType_ = std::move(handler); }

  QComboBox* driveList() const { return drives_; }
  QTreeView* folderTree() const { return tree_; }
  QListWidget* fileList() const { return files_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QAction* filesOfTypeAction() const { return filesOfType_; }

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void fillDrives();
  void chooseDrive(int index);
  void showFolder(const QString& folder);
  // Expands the tree down to the current folder and scrolls it into view.
  void scrollToFolder();
  void refreshFiles();
  void storePosition();
  void okClicked();
  void cancelClicked();
  void setListsEnabled(bool enabled);

  QComboBox* drives_ = nullptr;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QListWidget* files_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QAction* filesOfType_ = nullptr;
  QString folder_;
  QString pattern_ = QStringLiteral("*.*");
  bool settingDrive_ = false;
  std::function<void(const QString&)> onAccept_;
  std::function<QString()> albumFolder_;
  std::function<void()> onFileType_;
};

}  // namespace gw
