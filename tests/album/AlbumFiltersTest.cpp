/*
 * Checks how the album's filters fill the slots, the count line, the program list and the
 * settings, using real files in a temporary folder. A test usually writes its files first, builds
 * an AlbumHarness on the folder, then calls the controller or its AlbumActions and reads the
 * result from the album's values and widgets. Signal spies are attached after the harness is
 * built, so they see only the calls under test. The program tests build small libraries with a
 * known number of icons, and that number tells which program is shown.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/SelectionFrame.h"
#include "album/SlotPicture.h"
#include "settings/Settings.h"

namespace gw {
namespace {

class AlbumFilters : public testing::Test {
 protected:
  // googletest builds a new fixture for each test, so no test sees another's files.
  QTemporaryDir dir;
  QString file(const char* name) const { return dir.filePath(name); }
};

TEST_F(AlbumFilters, CountLinesPerFilter) {
  test::makeImage(file("a.png"), 40, 30);
  test::makeIcon(file("b.ico"));
  test::makeIcon(file("c.ico"));
  test::writeFile(file("notes.txt"), "not an image");
  test::makeImage(file("d.gif"), 10, 10);
  // The folder holds five files, two of them icons and none a program. All files therefore counts
  // notes.txt too, and the program filter ends its line after "in " because there is no program to
  // name.
  struct Case {
    FilterMode mode;
    const char* countLine;
    int shown;
  } cases[] = {
      {FilterMode::AllFiles, "5 files", 5},
      {FilterMode::IconsOnly, "2 images", 2},
      {FilterMode::ProgramsAndLibraries, "0 icon in ", 0},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so the counts and signals of one filter do not run into the
    // next.
    test::AlbumHarness album(dir.path());
    QSignalSpy checked(album.controller.get(), &AlbumController::filterChecked);
    QSignalSpy extractAll(album.controller.get(), &AlbumController::extractAllEnabled);
    album.controller->applyFilter(c.mode);
    EXPECT_EQ(album.countLine(), c.countLine);
    EXPECT_EQ(album.visibleSlots(), c.shown);
    EXPECT_EQ(album.values.filterMode, c.mode);
    // The filter is stored as the number of its enumerator.
    EXPECT_EQ(settings::readInteger(settings::FileExtension), qint64(c.mode));
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][0].value<FilterMode>(), c.mode);
    // Extracting all icons is enabled for the program filter and disabled for the other two.
    EXPECT_EQ(extractAll[0][0].toBool(), c.mode == FilterMode::ProgramsAndLibraries);
    EXPECT_EQ(album.leftLabel(), "1");
    EXPECT_EQ(album.rightLabel(), "2");
    EXPECT_EQ(album.folderLine(), dir.path());
    EXPECT_TRUE(album.area.stopButton()->isHidden());
    // Finding no program is no reason for a message: nothing was asked of the user.
    EXPECT_TRUE(album.prompter.calls().empty());
  }
}

TEST_F(AlbumFilters, OneFileTakesTheSingular) {
  test::makeImage(file("only.png"), 4, 4);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  EXPECT_EQ(album.countLine(), "1 file");
  album.controller->showIconsOnly();
  // Zero takes the singular as well: the folder's one file is a PNG, so no icon is left to count.
  EXPECT_EQ(album.countLine(), "0 image");
}

TEST_F(AlbumFilters, ShowOnlyTakesTheChosenPatternAndCancelKeepsThePages) {
  test::makeImage(file("a.gif"), 8, 8);
  test::makeImage(file("b.png"), 8, 8);
  test::makeImage(file("c.png"), 8, 8);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  std::optional<QString> answer = QStringLiteral("*.png");
  // The lambda holds answer by reference, so the reset further down turns the next choice into a
  // cancelled one without a new chooser.
  album.controller->setFileTypeChooser([&answer] { return answer; });

  album.controller->showOnly();
  // Two of the three files are PNGs; a.gif drops out.
  EXPECT_EQ(album.countLine(), "2 files");
  EXPECT_EQ(album.visibleSlots(), 2);
  EXPECT_EQ(settings::read(settings::FilesPattern), "*.png");
  EXPECT_EQ(settings::readInteger(settings::FileExtension), 4);

  album.controller->showAllFiles();
  answer.reset();
  // Attached after showAllFiles, so the single signal counted below comes from the cancelled
  // showOnly.
  QSignalSpy checked(album.controller.get(), &AlbumController::filterChecked);
  album.controller->showOnly();
  EXPECT_EQ(album.visibleSlots(), 3);  // pages as they were
  EXPECT_EQ(album.countLine(), "3 files");
  ASSERT_EQ(checked.count(), 1);
  EXPECT_EQ(checked[0][0].value<FilterMode>(), FilterMode::ChosenPattern);
  // A cancelled choice still changes the mode and sends the signal; only the pages and the stored
  // number stay those of showAllFiles.
  EXPECT_EQ(album.values.filterMode, FilterMode::ChosenPattern);
  EXPECT_EQ(settings::readInteger(settings::FileExtension), 3);  // nothing written
}

TEST_F(AlbumFilters, StartUpRunsTheStoredFilter) {
  test::makeImage(file("a.png"), 8, 8);
  test::makeIcon(file("b.ico"));
  // An empty value, "0" and "9" name no filter and fall back to all files. The two usable values
  // are "1" for icons and "4" for the chosen pattern, which also needs the stored pattern.
  struct Case {
    const char* stored;
    const char* pattern;
    FilterMode mode;
    const char* countLine;
  } cases[] = {
      {"", "", FilterMode::AllFiles, "2 files"},   {"0", "", FilterMode::AllFiles, "2 files"},
      {"1", "", FilterMode::IconsOnly, "1 image"}, {"4", "*.png", FilterMode::ChosenPattern, "1 file(s)"},
      {"9", "", FilterMode::AllFiles, "2 files"},
  };
  for (const Case& c : cases) {
    // Both settings are written before the harness is built, as they would be found at a program
    // start.
    settings::write(settings::FileExtension, QString::fromLatin1(c.stored));
    settings::write(settings::FilesPattern, QString::fromLatin1(c.pattern));
    test::AlbumHarness album(dir.path());
    QSignalSpy checked(album.controller.get(), &AlbumController::filterChecked);
    // Building the album lists nothing yet; applyStoredFilter is what makes the listing ready.
    EXPECT_FALSE(album.controller->listingReady());
    album.controller->applyStoredFilter();
    EXPECT_TRUE(album.controller->listingReady());
    EXPECT_EQ(album.values.filterMode, c.mode) << c.stored;
    EXPECT_EQ(album.countLine(), c.countLine) << c.stored;
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][0].value<FilterMode>(), c.mode);
    // The number is written back as well, so a stored "9" is replaced by the number of the
    // all-files filter.
    EXPECT_EQ(settings::readInteger(settings::FileExtension), qint64(c.mode));
  }
}

TEST_F(AlbumFilters, VanishedAlbumFolderFallsBackToTheProgramFolder) {
  test::AlbumHarness album(dir.path());
  // Set after the harness is built, so that attachAlbumFolder is the call that meets the absent
  // folder.
  album.values.albumFolder = dir.filePath("gone/");
  const Status status = album.controller->attachAlbumFolder();
  // The error is reported although the fallback works: the status tells the caller that the folder
  // was changed, and the new one is stored too.
  EXPECT_EQ(status.errorNumber(), err::PathNotFound);
  EXPECT_EQ(album.values.albumFolder, album.values.appFolder);
  EXPECT_EQ(settings::read(settings::ThumbnailsDirRead), album.values.appFolder);
}

TEST_F(AlbumFilters, ProgramsShowTheirIconsAndTheListFollowsThePath) {
  const QString library = test::makeLibrary(dir.path(), "lib.dll", 3);
  // makeLibrary gives an empty path when it cannot build the file, and the test stops here with
  // the tool it needs.
  ASSERT_FALSE(library.isEmpty()) << "mingw-w64 binutils are needed";
  test::makeImage(file("a.png"), 8, 8);
  test::AlbumHarness album(dir.path());
  album.controller->showProgramsAndLibraries();
  EXPECT_EQ(album.values.iconCount, 3);
  EXPECT_EQ(album.countLine(), "3 icons in lib.dll");
  EXPECT_EQ(album.visibleSlots(), 3);
  EXPECT_FALSE(album.area.programList()->isHidden());
  EXPECT_EQ(album.area.programList()->count(), 1);
  // Wide enough to show the chosen path, and no wider than the count line
  // whose right end it sits on.
  const QComboBox* list = album.area.programList();
  EXPECT_GT(list->width(), list->fontMetrics().horizontalAdvance(library));
  EXPECT_LT(list->width(), list->fontMetrics().horizontalAdvance(library) + 60);
  EXPECT_EQ(list->geometry().right(), album.area.countLine()->geometry().right());
  // An icon of the program is drawn on the work picture: opaque, 32 x 32.
  const QImage shown = album.area.slotPicture(0)->picture();
  EXPECT_EQ(shown.size(), QSize(32, 32));
  EXPECT_FALSE(shown.hasAlphaChannel());

  // Slots count from 0 and the names shown from 1, so slot 2 is "icon 3".
  album.controller->slotPressed(2, Qt::LeftButton, {});
  EXPECT_EQ(album.values.currentFile, "icon 3");
  EXPECT_EQ(album.values.selectedIcon, 2);
  EXPECT_EQ(album.countLine(), "3 icons in lib.dll");  // unchanged by a click
  QSignalSpy extract(album.controller.get(), &AlbumController::extractIconRequested);
  album.controller->slotDoubleClicked(2);
  ASSERT_EQ(extract.count(), 1);
  // The signal carries the index counted from 0, not the number in the name.
  EXPECT_EQ(extract[0][0].toInt(), 2);

  // Another filter hides the list again.
  album.controller->showAllFiles();
  EXPECT_TRUE(album.area.programList()->isHidden());
  // The library counts as a file here, next to a.png.
  EXPECT_EQ(album.countLine(), "2 files");
}

TEST_F(AlbumFilters, ChoosingAndDroppingPrograms) {
  ASSERT_FALSE(test::makeLibrary(dir.path(), "lib1.dll", 3).isEmpty()) << "mingw-w64 binutils are needed";
  ASSERT_FALSE(test::makeLibrary(dir.path(), "lib2.exe", 2).isEmpty());
  test::AlbumHarness album(dir.path());
  album.controller->applyStoredFilter();  // listing ready
  album.controller->showProgramsAndLibraries();
  ASSERT_EQ(album.area.programList()->count(), 2);
  // The first program is chosen without a click: lib1.dll has 3 icons and lib2.exe has 2.
  EXPECT_EQ(album.visibleSlots(), 3);

  // The program list's selection event shows the other program's icons.
  emit album.area.programList()->activated(1);
  EXPECT_EQ(album.controller->programs().selected(), dir.filePath("lib2.exe"));
  EXPECT_EQ(album.values.iconCount, 2);
  EXPECT_EQ(album.visibleSlots(), 2);
  EXPECT_EQ(album.countLine(), "2 icon(s) in lib2.exe");

  // The delete command drops the chosen program: the first one left shows.
  const AlbumActions actions = album.controller->actions();
  // The actions look the program up at each call: the same object, fetched once, gives the new
  // program after every removal below.
  EXPECT_EQ(actions.program(), dir.filePath("lib2.exe"));
  actions.run(actions.removeCurrentProgram);
  EXPECT_EQ(actions.program(), dir.filePath("lib1.dll"));
  EXPECT_EQ(album.area.programList()->count(), 1);
  EXPECT_EQ(album.visibleSlots(), 3);
  actions.run(actions.removeCurrentProgram);
  // With the last program dropped there is nothing to choose, so the list hides and the slots
  // empty.
  EXPECT_EQ(actions.program(), QString());
  EXPECT_TRUE(album.area.programList()->isHidden());
  EXPECT_EQ(album.visibleSlots(), 0);
}

TEST_F(AlbumFilters, IconSlotsHoldNoFileOfAnEarlierFilter) {
  ASSERT_FALSE(test::makeLibrary(dir.path(), "lib.dll", 2).isEmpty()) << "mingw-w64 binutils are needed";
  test::makeImage(file("a.png"), 8, 8);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  // Makes sure that slot 0 really held a file before the program filter, or the check at the end
  // would prove nothing.
  ASSERT_EQ(album.values.slotFiles[0], file("a.png"));
  album.controller->showProgramsAndLibraries();
  // "Show &Only..." cancelled: the menu says filter 4, the pages still show
  // the program's icons. Clicking one selects no file, so the file commands
  // refuse instead of working on a.png, which no slot shows.
  album.controller->setFileTypeChooser([] { return std::optional<QString>(); });
  album.controller->showOnly();
  ASSERT_EQ(album.values.filterMode, FilterMode::ChosenPattern);
  // The mode is now a file filter while slot 0 shows an icon, so a file name left over in the slot
  // would be selected here.
  album.controller->slotPressed(0, Qt::LeftButton, {});
  EXPECT_EQ(album.values.currentFile, QString());
}

TEST_F(AlbumFilters, RefillKeepsTheChosenProgramWhileItIsListed) {
  ASSERT_FALSE(test::makeLibrary(dir.path(), "lib1.dll", 3).isEmpty()) << "mingw-w64 binutils are needed";
  ASSERT_FALSE(test::makeLibrary(dir.path(), "lib2.exe", 2).isEmpty());
  test::AlbumHarness album(dir.path());
  album.controller->applyStoredFilter();  // listing ready
  album.controller->showProgramsAndLibraries();
  emit album.area.programList()->activated(1);
  // The second program is chosen on purpose: a refill that fell back to the first would show 3
  // icons instead of 2.
  ASSERT_EQ(album.values.iconCount, 2);
  const AlbumActions actions = album.controller->actions();

  // A command that saved a file (screen capture, trash emptied) refills the
  // pages: the icons and their count still belong to the chosen program.
  actions.run(actions.refillFirstPages);
  EXPECT_EQ(actions.program(), dir.filePath("lib2.exe"));
  // The list is filled anew, so its current row has to be put back on the chosen program.
  EXPECT_EQ(album.area.programList()->currentIndex(), 1);
  EXPECT_EQ(album.values.iconCount, 2);
  EXPECT_EQ(album.visibleSlots(), 2);

  // A chosen program that is gone gives way to the first one, counted anew.
  ASSERT_TRUE(QFile::remove(dir.filePath("lib2.exe")));
  // The file was deleted behind the album's back, and this refill is what notices it.
  actions.run(actions.refillFirstPages);
  EXPECT_EQ(actions.program(), dir.filePath("lib1.dll"));
  // A count kept from lib2.exe would still be 2.
  EXPECT_EQ(album.values.iconCount, 3);
  EXPECT_EQ(album.visibleSlots(), 3);
}

}  // namespace
}  // namespace gw
