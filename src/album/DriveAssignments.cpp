/*
 * Lets the user move to a folder by drive list, tree or setFolder, and hands the choice out
 * through callbacks. All three routes end in showFolder, the one place that sets folder_; it roots
 * the tree at the current drive and lists the files again. So the drive must be selected before
 * showFolder runs, which is why setFolder does that first. OK passes folder_ to the accept
 * handler, while Cancel and Escape go back to the folder the album source names.
 */
#include "album/DriveAssignments.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "album/FolderListing.h"
#include "settings/Settings.h"
#include "widgets/StoredPlace.h"

namespace gw {
namespace {

// A lone "/" stays, as the loop stops at one character: "/media/usb/" becomes "/media/usb", "//"
// becomes "/".
QString withoutTrailingSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

}  // namespace

DriveAssignments::DriveAssignments(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Image Folder"));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  filesOfType_ = menu->addAction(QStringLiteral("Files of &Type"));
  layout->setMenuBar(menu);

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  drives_ = new QComboBox(this);
  tree_ = new QTreeView(this);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  tree_->setModel(model_);
  // Column 0 holds the names; the model's other columns are hidden, so the tree shows nothing but
  // folder names.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  left->addWidget(drives_);
  left->addWidget(tree_);
  files_ = new QListWidget(this);
  files_->setFont(QFont(QStringLiteral("Arial"), 9));
  files_->setSelectionMode(QAbstractItemView::NoSelection);
  lists->addLayout(left, 1);
  lists->addWidget(files_, 1);
  layout->addLayout(lists);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  ok_->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  resize(480, 320);

  // Filled before the handlers are connected, so that building the list shows no folder yet.
  fillDrives();
  connect(drives_, &QComboBox::currentIndexChanged, this, [this](int index) { chooseDrive(index); });
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (index.isValid()) showFolder(model_->filePath(index));
  });
  // The model reads folders in the background: the current folder's row
  // moves while the folders above it fill, so the tree scrolls to it again
  // as each of them is read.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    if (folder_ == loaded || folder_.startsWith(withoutTrailingSlash(loaded) + '/')) scrollToFolder();
  });
  connect(filesOfType_, &QAction::triggered, this, [this] {
    if (onFileType_) onFileType_();
  });
  connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelClicked(); });

  StoredPlace(settings::section::DriveAssignment).restore(*this);
}

// Lists the root of each volume that is valid and ready, once even if several volumes are mounted
// there, in the listing's name order.
void DriveAssignments::fillDrives() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    if (!roots.contains(root)) roots << root;
  }
  // With "/" in the list for certain, setFolder finds a drive for every absolute path.
  if (!roots.contains(QStringLiteral("/"))) roots.prepend(QStringLiteral("/"));
  FolderListing::sortNames(roots);
  // Clearing and refilling change the current index; blocked signals keep chooseDrive from running
  // on each change.
  QSignalBlocker blocker(drives_);
  drives_->clear();
  for (const QString& root : roots) drives_->addItem(root, root);
}

void DriveAssignments::chooseDrive(int index) {
  // The index is -1 when the list has no current entry. While setFolder moves the list,
  // settingDrive_ keeps the drive's root from being shown before the wanted folder.
  if (settingDrive_ || index < 0) return;
  showFolder(drives_->itemData(index).toString());
}

void DriveAssignments::setFolder(const QString& folder) {
  const QString path = withoutTrailingSlash(QDir::cleanPath(folder));
  // The drive is the deepest volume root that holds the folder.
  int best = -1;
  // Starts below any root's length, so the first root that holds the folder is taken.
  qsizetype bestLength = -1;
  for (int i = 0; i < drives_->count(); ++i) {
    const QString root = drives_->itemData(i).toString();
    // The added '/' keeps "/home" from claiming "/homework". The root "/" needs its own test,
    // because "//" starts no cleaned path. For "/home/pics" both "/" (length 1) and "/home"
    // (length 5) hold, and "/home" wins.
    const bool holds = root == QLatin1String("/") || path == root || path.startsWith(withoutTrailingSlash(root) + '/');
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  settingDrive_ = true;
  if (best >= 0) drives_->setCurrentIndex(best);
  settingDrive_ = false;
  showFolder(path);
}

void DriveAssignments::showFolder(const QString& folder) {
  // Set before anything else, as scrollToFolder and refreshFiles both read it.
  folder_ = withoutTrailingSlash(folder);
  const QString drive = drives_->currentData().toString();
  model_->setRootPath(drive.isEmpty() ? QStringLiteral("/") : drive);
  tree_->setRootIndex(model_->index(drive.isEmpty() ? QStringLiteral("/") : drive));
  const QModelIndex index = model_->index(folder_);
  // A folder the model can't find leaves the tree's current row as it was, but folder_ and the
  // file list still change.
  if (index.isValid() && tree_->currentIndex() != index) {
    // Without the blocker, the currentChanged handler would call showFolder again from inside this
    // call.
    QSignalBlocker blocker(tree_->selectionModel());
    tree_->setCurrentIndex(index);
  }
  scrollToFolder();
  refreshFiles();
}

void DriveAssignments::scrollToFolder() {
  const QModelIndex index = model_->index(folder_);
  if (index.isValid()) tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DriveAssignments::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Laid out only now: the scroll of setFolder had no height to work with.
  scrollToFolder();
}

void DriveAssignments::setPattern(const QString& pattern) {
  pattern_ = pattern;
  refreshFiles();
}

// Reads the folder from disk on each call, with a listing of its own, so files added or removed
// since the last call show up.
void DriveAssignments::refreshFiles() {
  FolderListing listing;
  listing.setFolder(folder_);
  listing.setPattern(pattern_);
  listing.reread();
  files_->clear();
  files_->addItems(listing.names());
}

// Taken from the list widget, so these are the names on display, in their sorted order.
QStringList DriveAssignments::fileNames() const {
  QStringList names;
  for (int i = 0; i < files_->count(); ++i) names << files_->item(i)->text();
  return names;
}

void DriveAssignments::storePosition() { StoredPlace(settings::section::DriveAssignment).store(*this); }

void DriveAssignments::setListsEnabled(bool enabled) {
  drives_->setEnabled(enabled);
  tree_->setEnabled(enabled);
}

// The handler runs to its end before the dialog is accepted. OK is disabled meanwhile, so a second
// click can't start it again; Cancel stays enabled.
void DriveAssignments::okClicked() {
  storePosition();
  ok_->setEnabled(false);
  setListsEnabled(false);
  if (onAccept_) onAccept_(folder_);
  setListsEnabled(true);
  ok_->setEnabled(true);
  accept();
}

void DriveAssignments::cancelClicked() {
  storePosition();
  // Cancel can be pressed while OK and the lists are disabled, so it enables them itself.
  setListsEnabled(true);
  ok_->setEnabled(true);
  if (albumFolder_) setFolder(albumFolder_());
  // Calls the base class directly: the reject of this class leads back here and would recurse
  // without end.
  QDialog::reject();
}

void DriveAssignments::reject() {
  // Escape works as Cancel (the chooser has no close box).
  cancelClicked();
}

}  // namespace gw
