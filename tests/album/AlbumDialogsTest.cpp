/*
 * Drives the album's two modal dialogs, FileExtension and DriveAssignments, the way a user would
 * and checks what they leave in the settings and the album. Opening a dialog blocks, so each test
 * first queues its clicks with whenOpen and then makes the opening call, whose event loop runs
 * them. The queued action has to close the dialog with OK or Cancel, or the opening call would not
 * return. The FolderChooser fixture supplies a folder tree and an album that shows icons only.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "AlbumTestSupport.h"
#include "album/DriveAssignments.h"
#include "album/FileExtension.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Runs action on the modal dialog of type D as soon as it is open.
template <class D>
void whenOpen(std::function<void(D&)> action) {
  // A zero timer fires on the next turn of an event loop, which here is the one the dialog runs
  // while open. The lambda copies action because whenOpen has returned by then.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // Inside the lambda this returns from the lambda alone: the action is skipped and the test
    // body goes on.
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
}

TEST(FileExtension, OpensOnTheStoredPattern) {
  struct Case {
    const char* stored;
    // The option expected to be selected. Text that matches no pattern lands on 28, and "*.GIF"
    // does too, so the comparison minds the case.
    int option;
  } cases[] = {{"*.gif", 24}, {"*.png", 11}, {"*.GIF", 28}, {"nonsense", 28}, {"", 28}};
  for (const Case& c : cases) {
    settings::write(settings::FilesPattern, QString::fromLatin1(c.stored));
    FileExtension dialog;
    EXPECT_EQ(dialog.windowTitle(), "Image File Format");
    EXPECT_EQ(dialog.selectedOption(), c.option) << c.stored;
    // The pattern follows the selected option, not the stored text: for "nonsense" it is that of
    // option 28.
    EXPECT_EQ(dialog.chosenPattern(), fileTypePattern(c.option));
  }
}

TEST(FileExtension, OkStoresThePatternAndCancelStoresNothing) {
  settings::write(settings::FilesPattern, "*.gif");
  FileExtension dialog;
  QSignalSpy applied(&dialog, &FileExtension::patternApplied);
  whenOpen<FileExtension>([](FileExtension& open) {
    // Option 2 stands for "*.jpg", which differs from the stored "*.gif", so the change can be
    // seen.
    open.option(2)->click();
    open.okButton()->click();
  });
  EXPECT_EQ(dialog.choose(), std::optional<QString>("*.jpg"));
  ASSERT_EQ(applied.count(), 1);  // applied at once on the click
  EXPECT_EQ(applied[0][0].toString(), "*.jpg");
  EXPECT_EQ(settings::read(settings::FilesPattern), "*.jpg");
  EXPECT_FALSE(dialog.wasClosed());  // hidden, keeping its state

  whenOpen<FileExtension>([](FileExtension& open) {
    open.move(30, 40);
    open.option(11)->click();
    open.cancelButton()->click();
  });
  // The second opening clicks "*.png" and cancels: choose() gives nothing back and the setting
  // keeps the "*.jpg" of the first round.
  EXPECT_EQ(dialog.choose(), std::nullopt);
  EXPECT_EQ(settings::read(settings::FilesPattern), "*.jpg");
  EXPECT_TRUE(dialog.wasClosed());
  // The settings hold 15 units for each pixel: x 30 is stored as 450 and y 40 as 600.
  EXPECT_EQ(settings::readInteger(settings::FileTypeDialogLeft), 30 * 15);
  EXPECT_EQ(settings::readInteger(settings::FileTypeDialogTop), 40 * 15);
}

class FolderChooser : public testing::Test {
 protected:
  // Under the icons-only filter the top folder shows nothing, as start.png is no icon, while
  // "pictures" shows two of its three files. The different counts tell the tests which folder the
  // album is on.
  FolderChooser() {
    QDir(dir.path()).mkdir("pictures");
    test::makeImage(dir.filePath("start.png"), 8, 8);
    test::makeIcon(dir.filePath("pictures/a.ico"));
    test::makeIcon(dir.filePath("pictures/b.ico"));
    test::makeImage(dir.filePath("pictures/c.png"), 8, 8);
    album.controller->showIconsOnly();
  }
  // Declared before album, which is built from its path and must be destroyed before the folder
  // goes.
  QTemporaryDir dir;
  test::AlbumHarness album{dir.path()};
};

TEST_F(FolderChooser, OkMovesTheAlbumToTheChosenFolder) {
  // A made-up selection, so that its clearing by the folder change can be seen below.
  album.values.currentFile = "something";
  whenOpen<DriveAssignments>([this](DriveAssignments& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "Image Folder");
    EXPECT_EQ(chooser.folder(), dir.path());
    chooser.setFolder(dir.filePath("pictures"));
    EXPECT_EQ(chooser.fileNames(), (QStringList{"a.ico", "b.ico"}));  // under the album's pattern
    chooser.move(15, 25);
    chooser.okButton()->click();
  });
  album.controller->openFolderChooser();
  // The album and the settings keep the folder with a closing slash; the chooser and the folder
  // line show it without one.
  EXPECT_EQ(album.values.albumFolder, dir.filePath("pictures") + '/');
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), dir.filePath("pictures") + '/');
  EXPECT_EQ(album.values.currentFile, QString());
  EXPECT_EQ(album.visibleSlots(), 2);
  EXPECT_EQ(album.countLine(), "2 images");
  EXPECT_EQ(album.folderLine(), dir.filePath("pictures"));
  // 15 pixels at 15 units each, so 225.
  EXPECT_EQ(settings::readInteger(settings::FolderChooserLeft), 15 * 15);
}

// The injected function takes the dialog's place and calls accept at once, so no queued action is
// needed here.
TEST_F(FolderChooser, AnInjectedChooserOpensOnTheAlbumFolderAndPattern) {
  QString openedOn;
  QString pattern;
  album.controller->setFolderChooser(
      [&](const QString& folder, const QString& filesPattern, const std::function<void(const QString&)>& accept) {
        openedOn = folder;
        pattern = filesPattern;
        accept(dir.filePath("pictures"));
      });
  album.controller->openFolderChooser();
  EXPECT_EQ(openedOn, dir.path() + '/');
  // The pattern comes from the showIconsOnly call in the fixture's constructor.
  EXPECT_EQ(pattern, "*.ico");
  EXPECT_EQ(album.values.albumFolder, dir.filePath("pictures") + '/');
  EXPECT_EQ(album.countLine(), "2 images");
}

TEST_F(FolderChooser, CancelKeepsTheAlbumFolder) {
  whenOpen<DriveAssignments>([this](DriveAssignments& chooser) {
    chooser.setFolder(dir.filePath("pictures"));
    // The chooser has already moved to "pictures" when Cancel is clicked, so the checks below show
    // that only OK passes the folder on.
    chooser.cancelButton()->click();
  });
  album.controller->openFolderChooser();
  EXPECT_EQ(album.values.albumFolder, dir.path() + '/');
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), QString());
  EXPECT_EQ(album.countLine(), "0 image");
  EXPECT_EQ(album.visibleSlots(), 0);
  // The next opening starts on the album's folder again.
  whenOpen<DriveAssignments>([this](DriveAssignments& chooser) {
    EXPECT_EQ(chooser.folder(), dir.path());
    chooser.cancelButton()->click();
  });
  album.controller->openFolderChooser();
}

TEST_F(FolderChooser, OpensScrolledToTheAlbumFolder) {
  // Enough sibling folders above it that the album folder's row ends up
  // below the tree's first screen once they are all read.
  for (int i = 0; i < 150; ++i) QDir(dir.path()).mkdir(QStringLiteral("folder%1").arg(i, 3, 10, QLatin1Char('0')));
  // "inner" lies inside folder140, one of the 150 made above, so it adds no row at the top level.
  const QString albumFolder = dir.filePath("folder140/inner");
  QDir().mkpath(albumFolder);
  album.values.albumFolder = albumFolder + '/';
  whenOpen<DriveAssignments>([this, &albumFolder](DriveAssignments& chooser) {
    QTreeView* tree = chooser.folderTree();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->filePath(tree->currentIndex()), albumFolder);
    const QModelIndex top = model->index(dir.path());
    // QFileSystemModel reads folders in the background, so the test keeps the event loop turning
    // for up to 5 seconds. It waits for 151 rows, the 150 folders and "pictures", because rows
    // that arrive later can still push the current one out of view.
    const bool shown = QTest::qWaitFor(
        [&] {
          return model->rowCount(top) == 151 &&
                 tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
        },
        5000);
    EXPECT_TRUE(shown) << model->rowCount(top) << " folders read, current row at "
                       << tree->visualRect(tree->currentIndex()).y() << " of " << tree->viewport()->height();
    chooser.cancelButton()->click();
  });
  album.controller->openFolderChooser();
}

TEST_F(FolderChooser, FilesOfTypeChangesTheFileListAtOnce) {
  whenOpen<DriveAssignments>([this](DriveAssignments& chooser) {
    chooser.setFolder(dir.filePath("pictures"));
    // Queued from inside the chooser's action and before the trigger below: it runs in the loop of
    // the second dialog, which is then the active modal widget.
    whenOpen<FileExtension>([&chooser](FileExtension& types) {
      types.option(11)->click();
      // Checked while the type dialog is still open: the click alone refilled the chooser's list,
      // with no OK.
      EXPECT_EQ(chooser.fileNames(), QStringList{"c.png"});
      types.cancelButton()->click();
    });
    chooser.filesOfTypeAction()->trigger();
    EXPECT_EQ(chooser.fileNames(), QStringList{"c.png"});  // not taken back by Cancel
    chooser.cancelButton()->click();
  });
  album.controller->openFolderChooser();
}

}  // namespace
}  // namespace gw
