// The connected program: the main window with its album, menus, toolbar and
// commands, driven through its real widgets on a folder made by the test.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "album/InProcessThumbnails.h"
#include "album/PageLabel.h"
#include "album/SlotPicture.h"
#include "album/trash/TrashCan.h"
#include "app/Album.h"
#include "app/MainMenus.h"
#include "app/MainToolbar.h"
#include "app/ProgramWindows.h"
#include "app/commands/MainCommands.h"
#include "editor/IconEditorWindow.h"
#include "icons/IconFile.h"
#include "ScriptedPrompter.h"
#include "settings/Settings.h"
#include "viewers/FullPictureViewer.h"
#include "FaultInjection.h"
#include "ViewerLoading.h"

namespace gw {
namespace {

// Written in this order so that the listing's name order differs from it.
const QStringList kIcons = {QStringLiteral("c.ico"), QStringLiteral("b.ico")};
// Sorts before the icons, while readme.txt sorts after them. With every file listed, slot 0 is
// a.png, 1 is b.ico, 2 is c.ico and 3 is readme.txt; the tests below click slots by these numbers.
const QString kPicture = QStringLiteral("a.png");
const QString kText = QStringLiteral("readme.txt");

// A separator becomes "-", so one comparison covers a menu's wording, its order and its grouping.
QStringList actionTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// Waits for the next modal window, hands it to check and closes it. The
// timer stops with the object, so a modal window that never came leaves
// nothing running into later tests.
class ModalCloser {
 public:
  // Build it before the action that opens the window: a modal window holds its caller in a nested
  // event loop, and the timer, already running, ticks inside that loop. check therefore runs while
  // the window is still open.
  explicit ModalCloser(std::function<void(QWidget*)> check) : check_(std::move(check)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // Stopped before check runs, so that a check which itself processes events is not entered a
      // second time by the next tick.
      timer_.stop();
      seen_ = true;
      check_(modal);
      // Ends the modal loop, which lets the call that opened the window return to the test.
      modal->close();
    });
    timer_.start(20);
  }
  bool seen() const { return seen_; }

 private:
  std::function<void(QWidget*)> check_;
  QTimer timer_;
  bool seen_ = false;
};

// Gives each test its own folder and its own running program. The tests act through menus, toolbar
// and slots, then read the shared values, the labels and the prompter's record of calls.
class ProgramWindowsTest : public testing::Test {
 protected:
  // The files and the folder setting come before start(), because the album lists that folder
  // while starting. A failed assertion here makes the framework skip the test body.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QImage color(32, 32, QImage::Format_RGB32);
    color.fill(Qt::red);
    QImage mask(32, 32, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (const QString& name : kIcons) ASSERT_TRUE(writeIcon4WithMask(color, mask, path(name)).ok());
    // The viewer test expects this size again, both in the title as "(40x30)" and from the loaded
    // image.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path(kPicture)));
    QFile text(path(kText));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    // An empty name makes path() return the folder with a trailing slash; the album's folder line
    // is later expected without it.
    settings::write(settings::ThumbnailsDirWrite, path(QString()));

    auto scripted = std::make_unique<ScriptedPrompter>();
    // Taken before the move below gives the prompter away. The pointer is for use only while
    // windows is alive.
    prompter = scripted.get();
    auto desktop = std::make_unique<Desktop>();
    desktop->forceScreenDepth(24);
    windows = std::make_unique<ProgramWindows>(std::move(scripted), std::move(desktop),
                                               std::make_unique<InProcessThumbnails>());
    // Replaces the end of the program with a counter, so closing the album leaves the test process
    // running and a test can check that the end was requested exactly once.
    windows->album().closingHooks().endProgram = [this] { ++ended; };
    ASSERT_EQ(windows->start(), StartupResult::Ready);
  }

  QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
  // A reference to the live values: tests see each change the windows make, and can set a flag
  // themselves, as the editor test does with albumNeedsRefresh.
  SharedValues& values() { return windows->album().values(); }
  AlbumClientArea& area() { return windows->clientArea(); }
  // isVisible() is true only when the parents are shown too, so with the album hidden this gives
  // 0.
  int visibleSlots() {
    int shown = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) shown += area().slotPicture(slot)->isVisible() ? 1 : 0;
    return shown;
  }
  // The count catches a slot left over from a longer listing: after four files, a filter that
  // leaves two must also hide slots 2 and 3, which the loop over names would not look at.
  void expectSlotsShow(const QStringList& names) {
    EXPECT_EQ(visibleSlots(), names.size());
    for (int slot = 0; slot < names.size(); ++slot) EXPECT_EQ(values().slotFiles.at(slot), path(names.at(slot)));
  }
  void menusShowAll() { windows->menus().showAllFiles->trigger(); }
  void clickSlot(int slot) { QTest::mouseClick(area().slotPicture(slot), Qt::LeftButton); }

  // Runs check on the modal window a double click opens, then closes it.
  void doubleClickWithModal(int slot, const std::function<void(QWidget*)>& check) {
    // Must exist before the double click, which does not return until the modal window has been
    // closed.
    ModalCloser closer(check);
    QTest::mouseDClick(area().slotPicture(slot), Qt::LeftButton);
    EXPECT_TRUE(closer.seen()) << "no modal window opened";
  }

  QTemporaryDir folder;
  ScriptedPrompter* prompter = nullptr;
  // Declared after folder, so it is destroyed first and the windows go while their files still
  // exist.
  std::unique_ptr<ProgramWindows> windows;
  int ended = 0;
};

// Checks what SetUp leaves behind before any input: a full listing, no selection and no question
// to the user.
TEST_F(ProgramWindowsTest, StartupShowsTheFolderInListingOrder) {
  Album& album = windows->album();
  EXPECT_TRUE(album.isVisible());
  EXPECT_EQ(album.windowTitle(), QStringLiteral("Image Browser"));
  EXPECT_TRUE(album.listingReady());
  expectSlotsShow({kPicture, QStringLiteral("b.ico"), QStringLiteral("c.ico"), kText});
  EXPECT_EQ(area().countLine()->text(), QStringLiteral("4 files"));
  // With nothing selected this line names the folder; a click replaces it with the path of the
  // chosen file.
  EXPECT_EQ(area().folderLine()->text(), folder.path());
  EXPECT_TRUE(area().countLine()->isVisible());
  EXPECT_TRUE(area().folderLine()->isVisible());
  EXPECT_TRUE(values().currentFile.isEmpty());
  EXPECT_TRUE(windows->menus().showAllFiles->isChecked());
  EXPECT_TRUE(prompter->calls().empty());
}

// Compares the menus as whole lists, then switches the filter to icons and back, expecting slots,
// count line, check marks and the stored setting to follow at once.
TEST_F(ProgramWindowsTest, MenusHoldTheirEntriesAndTheFiltersRelist) {
  const QMenuBar* bar = windows->album().menuBar();
  QStringList titles;
  for (const QAction* menu : bar->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Options", "&Help"}));
  MainMenus& menus = windows->menus();
  EXPECT_EQ(actionTexts(menus.fileMenu()),
            (QStringList{"&Copy Image", "&Rename Image", "&Move Image", "Delete Image", "-", "&Extract All Icons",
                         "Extract Icon &Group", "-", "Select &TWAIN Source", "-", "&Print", "Print &Setup",
                         "Print Se&ttings", "-", "E&xit"}));
  EXPECT_EQ(actionTexts(menus.optionsMenu()),
            (QStringList{"Show &ICO only", "Show &DLL/EXE only", "Show &All Files", "Show &Only...", "-",
                         "Image &Background Color", "-", "&Opening Screen", "-", "&Show Tools Tip"}));
  EXPECT_EQ(actionTexts(menus.helpMenu()), (QStringList{"&Contents", "-", "A&bout", "-", "Other Products"}));

  menus.showIconsOnly->trigger();
  expectSlotsShow({QStringLiteral("b.ico"), QStringLiteral("c.ico")});
  // The wording changes with the filter as well as the number: "4 files" for the full listing, "2
  // images" for icons.
  EXPECT_EQ(area().countLine()->text(), QStringLiteral("2 images"));
  // Both marks are checked, since choosing one filter has to clear the other.
  EXPECT_TRUE(menus.showIconsOnly->isChecked());
  EXPECT_FALSE(menus.showAllFiles->isChecked());
  EXPECT_EQ(settings::readInteger(settings::FileExtension), 1);

  menus.showAllFiles->trigger();
  expectSlotsShow({kPicture, QStringLiteral("b.ico"), QStringLiteral("c.ico"), kText});
  EXPECT_EQ(area().countLine()->text(), QStringLiteral("4 files"));
  EXPECT_TRUE(menus.showAllFiles->isChecked());
  EXPECT_TRUE(prompter->calls().empty());
}

TEST_F(ProgramWindowsTest, EditIconWithNothingSelectedSaysSo) {
  QTest::mouseClick(windows->toolbar().button(int(ToolbarButton::EditIcon)), Qt::LeftButton);
  // Asserted first, because the lines below read the last call and need one to exist.
  ASSERT_EQ(prompter->calls().size(), 1u);
  EXPECT_EQ(prompter->lastCall().title, QStringLiteral("FYI"));
  EXPECT_EQ(prompter->lastCall().text, QStringLiteral("No icon to edit!\n(Click on an icon to select it first)"));
  EXPECT_EQ(prompter->lastCall().icon, MessageIcon::Warning);
  // The message stands in for the editor: no modal window may be left open behind it.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProgramWindowsTest, ClickSelectsAndDoubleClickOpensTheEditorOnAnIcon) {
  // The right button selects too, then pops up the "&File" menu.
  QTest::mouseClick(area().slotPicture(3), Qt::RightButton);
  EXPECT_EQ(values().currentFile, path(kText));
  QMenu* fileMenu = windows->menus().fileMenu();
  // The click has returned while the menu is up, so this popup does not block as the editor does,
  // and the test has to close it itself.
  EXPECT_TRUE(fileMenu->isVisible());
  fileMenu->close();

  clickSlot(1);
  EXPECT_EQ(values().selectedSlot, 1);
  EXPECT_EQ(values().currentFile, path(QStringLiteral("b.ico")));
  EXPECT_EQ(area().folderLine()->text(), path(QStringLiteral("b.ico")));

  // Copied while the editor is open, so the comparison afterwards does not depend on what closing
  // does to the shared value.
  QString editing;
  doubleClickWithModal(1, [&](QWidget* modal) {
    EXPECT_NE(qobject_cast<editor::IconEditorWindow*>(modal), nullptr);
    editing = values().editFileName;
  });
  EXPECT_EQ(editing, path(QStringLiteral("b.ico")));
  EXPECT_FALSE(values().editNewImage);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(windows->album().isVisible());
}

// Both ways into the editor must end in the same refill. The modal check plays the part of a save,
// so nothing has to be drawn or saved in the editor itself.
TEST_F(ProgramWindowsTest, AnEditorThatSavedRefillsTheAlbumWhicheverWayItOpened) {
  struct Case {
    const char* name;
    std::function<void()> open;
    bool newImage;
  };
  const std::vector<Case> cases = {
      {"double click on an icon", [this] { QTest::mouseDClick(area().slotPicture(1), Qt::LeftButton); }, false},
      {"toolbar Create new icon",
       [this] { QTest::mouseClick(windows->toolbar().button(int(ToolbarButton::CreateIcon)), Qt::LeftButton); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Relists before each case. In the second round 01.ico from the first is there too, so slot 1
    // holds a.png instead of b.ico; that does no harm, as the toolbar button opens a new image
    // whatever is selected.
    menusShowAll();
    clickSlot(1);
    // Named to list first after each save.
    const QString added = path(c.newImage ? QStringLiteral("00.ico") : QStringLiteral("01.ico"));
    // Starts as the opposite of the expected value, so the comparison fails unless the check
    // really read it from the editor's state.
    bool newImage = !c.newImage;
    ModalCloser closer([&](QWidget* modal) {
      EXPECT_NE(qobject_cast<editor::IconEditorWindow*>(modal), nullptr);
      newImage = values().editNewImage;
      // What a save from the editor leaves behind: a new file and the flag.
      QFile::copy(path(QStringLiteral("b.ico")), added);
      // Set before the editor closes, so the flag is already up when control returns to the album.
      values().albumNeedsRefresh = true;
    });
    c.open();
    ASSERT_TRUE(closer.seen()) << "no modal window opened";
    EXPECT_EQ(newImage, c.newImage);
    EXPECT_EQ(values().slotFiles.at(0), added);
    EXPECT_TRUE(area().slotPicture(0)->isVisible());
    // The refill has to end on page 1, where the added name sorts first: 01.ico before a.png, then
    // 00.ico before 01.ico.
    EXPECT_EQ(area().pageLabel(PageSide::Left)->text(), QStringLiteral("1"));
  }
}

TEST_F(ProgramWindowsTest, DoubleClickOnAPictureOpensTheViewer) {
  clickSlot(0);
  EXPECT_EQ(values().currentFile, path(kPicture));
  FullPictureViewer& viewer = windows->commands().viewer();
  // Connected before the double click, so a signal sent during the click is recorded too.
  QSignalSpy loaded(&viewer, &FullPictureViewer::pictureLoaded);
  QTest::mouseDClick(area().slotPicture(0), Qt::LeftButton);
  // The viewer is not waited for as a modal window: the click returns with it open, and the
  // picture may arrive later.
  EXPECT_TRUE(viewer.isVisible());
  ASSERT_TRUE(test::waitForPicture(viewer, loaded));
  EXPECT_TRUE(viewer.titleText().startsWith(kPicture + QStringLiteral("  (40x30)")))
      << viewer.titleText().toStdString();
  EXPECT_EQ(viewer.image().size(), QSize(40, 30));
  viewer.close();
}

// A decoder that aborts on the picture (libpng, by an injected fault) costs
// the viewer that picture: the program goes on and says why.
TEST_F(ProgramWindowsTest, APictureWhoseDecoderAbortsCostsTheViewerOnly) {
  // A named object, so the fault lasts to the end of the test. SetUp is over by now, so the album
  // has started without it.
  const test::InjectedPngAbort fault(QLatin1Char('/') + kPicture);
  clickSlot(0);
  FullPictureViewer& viewer = windows->commands().viewer();
  QSignalSpy loaded(&viewer, &FullPictureViewer::pictureLoaded);
  QTest::mouseDClick(area().slotPicture(0), Qt::LeftButton);
  // No picture may arrive, and the viewer must not stay open empty.
  EXPECT_FALSE(test::waitForPicture(viewer, loaded));
  EXPECT_FALSE(viewer.isVisible());
  ASSERT_EQ(prompter->calls().size(), 1u);
  EXPECT_EQ(prompter->lastCall().icon, MessageIcon::Critical);
  EXPECT_TRUE(prompter->lastCall().text.contains(QLatin1String("its reader stopped (Aborted)")))
      << prompter->lastCall().text.toStdString();
  // The album still answers.
  clickSlot(1);
  EXPECT_NE(values().currentFile, path(kPicture));
}

// The same for an icon whose image is a PNG (libpng aborts on it): the
// editor opens a new image instead, says why, and the album goes on.
TEST_F(ProgramWindowsTest, AnIconWhoseDecoderAbortsCostsTheEditorThatIconOnly) {
  const QString icon = path(QStringLiteral("b.ico"));
  // Overwrites b.ico after the album has listed it; name and slot stay the same, so slot 1 still
  // leads to it.
  ASSERT_TRUE(test::writePngIcon(icon));
  const test::InjectedPngAbort fault(QStringLiteral("/b.ico"));
  clickSlot(1);
  ASSERT_EQ(values().currentFile, icon);
  doubleClickWithModal(1, [](QWidget* modal) { EXPECT_NE(qobject_cast<editor::IconEditorWindow*>(modal), nullptr); });
  // The editor's message is the last (the album's line of such an icon,
  // read from fixed places of its header, is "Overflow" before it).
  ASSERT_FALSE(prompter->calls().empty());
  EXPECT_EQ(prompter->lastCall().icon, MessageIcon::Critical);
  EXPECT_EQ(prompter->lastCall().text, QStringLiteral("Cannot open this image file:\n%1\nThe file could not be read: "
                                                      "its reader stopped (Aborted).\n\nA new image is opened instead.")
                                           .arg(icon));
  // Shows that the editor really fell back to a new image, beyond what its message says.
  EXPECT_TRUE(values().editNewImage);
  EXPECT_TRUE(windows->album().isVisible());
  clickSlot(0);
  EXPECT_EQ(values().currentFile, path(kPicture));
}

// A library whose second icon's decoder aborts (libpng on its PNG image, by
// an injected fault): the window counts its icons, and its extraction
// commands give that icon its message or pass over it, while the other
// icons are extracted and the album goes on.
TEST_F(ProgramWindowsTest, AProgramIconWhoseDecoderAbortsCostsTheExtractionThatIconOnly) {
  const QString library = test::writeLibraryThatAborts(folder.path());
  // An empty path means the library could not be built, so the test is skipped instead of failing.
  if (library.isEmpty()) GTEST_SKIP() << "the MinGW resource tools are not installed";
  const test::InjectedPngAbort fault(QLatin1Char('/') + test::kLibraryAbortMarker);
  // The fault is already in place here, so the listing has to get past the bad icon. It is still
  // counted: three icons, with the aborting one at index 1.
  windows->menus().showProgramsOnly->trigger();
  ASSERT_EQ(values().filterMode, FilterMode::ProgramsAndLibraries);
  EXPECT_EQ(values().iconCount, 3);

  // "Extract Icon" by a double click on the icon.
  prompter->clear();
  clickSlot(1);
  // Queued ahead of the double click, because the file name is asked for during that call.
  prompter->chooseFile(path(QStringLiteral("one.ico")));
  QTest::mouseDClick(area().slotPicture(1), Qt::LeftButton);
  ASSERT_EQ(prompter->messages().size(), 1u);
  EXPECT_EQ(prompter->messages()[0].icon, MessageIcon::Critical);
  EXPECT_TRUE(prompter->messages()[0].text.contains(QLatin1String("its reader stopped (Aborted)")))
      << prompter->messages()[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("one.ico"))));

  // "Extract All Icons": the others are written.
  prompter->clear();
  // The chosen name is a pattern: each icon's index goes before the extension, giving all0.ico and
  // all2.ico. The failed icon leaves a gap at 1 and the later one keeps its number.
  prompter->chooseFile(path(QStringLiteral("all.ico")));
  windows->menus().extractAllIcons->trigger();
  EXPECT_TRUE(prompter->messages().empty());
  EXPECT_TRUE(readIconFile(path(QStringLiteral("all0.ico"))).ok());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("all1.ico"))));
  EXPECT_TRUE(readIconFile(path(QStringLiteral("all2.ico"))).ok());

  // "Extract Icon Group" copies the group as stored.
  prompter->clear();
  clickSlot(1);
  prompter->chooseFile(path(QStringLiteral("group.ico")));
  windows->menus().extractIconGroup->trigger();
  EXPECT_TRUE(prompter->messages().empty());
  // Existence is enough here, as the group still contains the image that aborts its decoder.
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("group.ico"))));

  // The album still answers.
  clickSlot(0);
  EXPECT_EQ(values().selectedIcon, 0);
}

TEST_F(ProgramWindowsTest, DeletedImageStaysOnDiskWhenTheTrashIsKeptAtExit) {
  const QString trashed = path(QStringLiteral("c.ico"));
  clickSlot(2);
  ASSERT_EQ(values().currentFile, trashed);
  windows->menus().deleteImage->trigger();
  // Deleting puts the file in the trash can without a question; the question comes when the album
  // closes.
  EXPECT_TRUE(windows->commands().trash().contains(trashed));
  EXPECT_TRUE(windows->toolbar().trashFull());
  EXPECT_TRUE(prompter->calls().empty());

  // A deleted image is not opened again.
  QTest::mouseDClick(area().slotPicture(2), Qt::LeftButton);
  ASSERT_EQ(prompter->calls().size(), 1u);
  EXPECT_EQ(prompter->lastCall().text, QStringLiteral("This image has already been deleted!"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  windows->album().move(30, 45);
  QApplication::processEvents();
  // Read back after the events are processed, since a window manager may place the window
  // elsewhere than asked.
  const QPoint at = windows->album().pos();
  prompter->clear();
  // The answer must be waiting before close(), which asks its question before it returns.
  prompter->answer(Answer::No);
  windows->album().close();
  ASSERT_EQ(prompter->calls().size(), 1u);
  EXPECT_EQ(prompter->lastCall().title, QStringLiteral("WARNING!"));
  EXPECT_TRUE(prompter->lastCall().text.startsWith(QStringLiteral("Empty the trash can?")));
  EXPECT_EQ(prompter->lastCall().buttons, Buttons::YesNo);
  EXPECT_TRUE(QFile::exists(trashed));
  EXPECT_EQ(ended, 1);
  // Positions are stored as pixels times 15: a window at (30, 45) gives 450 and 675.
  EXPECT_EQ(settings::readInteger(settings::AlbumLeft), at.x() * 15);
  EXPECT_EQ(settings::readInteger(settings::AlbumTop), at.y() * 15);
}

TEST_F(ProgramWindowsTest, ExitFromTheMenuClosesWithoutATrashQuestionWhenEmpty) {
  // The menu entry has to reach the same closing hook as closing the window does, hence the same
  // count of 1.
  windows->menus().exit->trigger();
  EXPECT_TRUE(windows->album().closed());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(prompter->calls().empty());
}

}  // namespace
}  // namespace gw
