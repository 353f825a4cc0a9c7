/*
 * Drives the album through its controller and checks what the client area and the shared values
 * hold afterwards. The usual path makes files in a temporary folder, builds an AlbumHarness on it,
 * fills the slots with a show call, then presses slots or turns pages by calling the controller
 * directly. The checks follow each call without waiting, so they rely on a fill being over when
 * the call that started it returns. For the same reason a fill can only be disturbed from inside,
 * which StoppingSource does while a thumbnail is being taken.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QTest>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/AlbumLayout.h"
#include "album/AlbumTexts.h"
#include "album/InProcessThumbnails.h"
#include "album/PageLabel.h"
#include "album/SelectionFrame.h"
#include "album/SlotPicture.h"

namespace gw {
namespace {

// The numbers are padded to three digits so that name order equals number order: entry 60 is
// img060.png, which the paging checks rely on.
void makeFolder(const QString& folder, int count) {
  for (int i = 0; i < count; ++i)
    test::makeImage(QStringLiteral("%1/img%2.png").arg(folder).arg(i, 3, 10, QChar('0')), 2, 2);
}

// Five slots make a row and 30 a page, so slot 5 starts the second row and slot 30 the right page.
// At 15 twips to the pixel, slot 0 at (375, 1050) lands on pixel (25, 70) and slot 59 at (6675,
// 4425) on (445, 295). The positions need no pictures, so no fill is started.
TEST(AlbumPages, SlotsSitAtTheirTwipsPositions) {
  EXPECT_EQ(albumlayout::slotTwips(0), QPoint(375, 1050));
  EXPECT_EQ(albumlayout::slotTwips(1), QPoint(975, 1050));
  EXPECT_EQ(albumlayout::slotTwips(5), QPoint(360, 1725));
  EXPECT_EQ(albumlayout::slotTwips(29), QPoint(2775, 4425));
  EXPECT_EQ(albumlayout::slotTwips(30), QPoint(4275, 1050));
  EXPECT_EQ(albumlayout::slotTwips(59), QPoint(6675, 4425));
  test::AlbumHarness album(QDir::tempPath());
  EXPECT_EQ(album.area.size(), QSize(515, 426));
  EXPECT_EQ(album.area.slotPicture(0)->pos(), QPoint(25, 70));
  EXPECT_EQ(album.area.slotPicture(59)->pos(), QPoint(445, 295));
  EXPECT_EQ(album.area.slotPicture(0)->size(), QSize(36, 36));
}

// Two facing pages hold 60 entries, and the cases sit on both sides of that limit. With 121
// entries the pairs show 60, 60 and 1 slots under the left labels 1, 3 and 5; with 60 there is
// nothing to turn to.
TEST(AlbumPages, PagingByFolderSize) {
  // The two fields for the second pair are read only when forward is true, because the loop leaves
  // a one-pair case early.
  struct Case {
    int entries;
    int firstPair;
    bool forward;
    int secondPair;
    bool forwardAgain;
  } cases[] = {
      {1, 1, false, 0, false},
      {60, 60, false, 0, false},
      {61, 60, true, 1, false},
      {121, 60, true, 60, true},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    makeFolder(dir.path(), c.entries);
    test::AlbumHarness album(dir.path());
    album.controller->showAllFiles();
    SCOPED_TRACE(c.entries);
    EXPECT_EQ(album.visibleSlots(), c.firstPair);
    EXPECT_EQ(album.area.pageCursorOf(PageSide::Left), PageCursor::NoTurn);
    EXPECT_EQ(album.area.pageCursorOf(PageSide::Right), c.forward ? PageCursor::TurnForward : PageCursor::NoTurn);

    // A refused turn must leave both the labels and the filled slots as they were, so both are
    // checked.
    album.controller->turnBack();  // refused on pages "1" and "2"
    EXPECT_EQ(album.leftLabel(), "1");
    EXPECT_EQ(album.visibleSlots(), c.firstPair);

    album.controller->turnForward();
    if (!c.forward) {
      EXPECT_EQ(album.leftLabel(), "1");
      EXPECT_EQ(album.visibleSlots(), c.firstPair);
      continue;
    }
    EXPECT_EQ(album.leftLabel(), "3");
    EXPECT_EQ(album.rightLabel(), "4");
    EXPECT_EQ(album.visibleSlots(), c.secondPair);
    // slotFiles is indexed by slot on the pages shown, not by entry in the folder: slot 0 of the
    // second pair holds entry 60.
    EXPECT_EQ(album.values.slotFiles[0], dir.filePath("img060.png"));
    EXPECT_EQ(album.countLine(), QStringLiteral("%1 files").arg(c.entries));
    EXPECT_EQ(album.area.pageCursorOf(PageSide::Left), PageCursor::TurnBack);
    EXPECT_EQ(album.controller->pages().canTurnForward(), c.forwardAgain);

    // With 121 entries this reaches the third pair and the turn back returns to the second; with
    // 61 it is refused. Both branches end at label 3, which the shared checks below start from.
    album.controller->turnForward();
    if (c.forwardAgain) {
      EXPECT_EQ(album.leftLabel(), "5");
      EXPECT_EQ(album.visibleSlots(), 1);
      album.controller->turnBack();
    } else {
      EXPECT_EQ(album.leftLabel(), "3");  // refused
    }
    EXPECT_EQ(album.leftLabel(), "3");
    album.controller->turnBack();
    EXPECT_EQ(album.leftLabel(), "1");
    EXPECT_EQ(album.rightLabel(), "2");
    // Going back must fill all 60 slots again, even after a pair that showed a single one.
    EXPECT_EQ(album.visibleSlots(), 60);
    EXPECT_EQ(album.values.slotFiles[0], dir.filePath("img000.png"));
    EXPECT_EQ(album.area.pageCursorOf(PageSide::Left), PageCursor::NoTurn);
  }
}

// An icon saved in the editor sets albumNeedsRefresh, and the album then refills from pages 1 and
// 2 instead of staying on the pair where the icon was opened.
TEST(AlbumPages, RefillAfterTheEditorStartsFromTheFirstPages) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 125);
  test::makeIcon(dir.filePath("zz.ico"));
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  album.controller->turnForward();
  album.controller->turnForward();
  ASSERT_EQ(album.leftLabel(), "5");
  // 125 images and one icon make 126 entries; two full pairs take 120, which leaves 6. The icon
  // sorts last and so sits in slot 5.
  ASSERT_EQ(album.visibleSlots(), 6);
  // The handler runs inside the emit, on the same thread, so the flag is already set when
  // slotDoubleClicked goes on after the signal.
  QObject::connect(album.controller.get(), &AlbumController::editIconRequested, [&album](const QString& path) {
    EXPECT_EQ(album.values.editFileName, path);
    EXPECT_FALSE(album.values.editNewImage);
    album.values.albumNeedsRefresh = true;  // the editor saved
  });
  album.controller->slotPressed(5, Qt::LeftButton, {});
  album.controller->slotDoubleClicked(5);
  EXPECT_EQ(album.leftLabel(), "1");
  EXPECT_EQ(album.rightLabel(), "2");
  EXPECT_EQ(album.visibleSlots(), 60);
  EXPECT_EQ(album.values.slotFiles[0], dir.filePath("img000.png"));
}

// A refill must undo what a selection changed: the current file, the texts of both lines and their
// colours.
TEST(AlbumPages, RefillLeavesNothingSelectedAndTheCountLineCounts) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 3);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  album.controller->slotPressed(1, Qt::LeftButton, {});
  // Makes sure the press really replaced the count; otherwise the same text after the refill would
  // prove nothing.
  ASSERT_NE(album.countLine(), "3 files");  // the image's description
  // A file brought back from the trash can: the album is redisplayed.
  const AlbumActions actions = album.controller->actions();
  actions.run(actions.refillFirstPages);
  EXPECT_EQ(album.countLine(), "3 files");
  EXPECT_EQ(album.values.currentFile, QString());
  EXPECT_EQ(album.folderLine(), dir.path());
  EXPECT_EQ(album.area.countLine()->palette().color(QPalette::Window), status::kLightGrey);
  EXPECT_EQ(album.area.folderLine()->palette().color(QPalette::WindowText), status::kNavy);
}

// A source that presses the stop button while it makes one thumbnail.
class StoppingSource : public InProcessThumbnails {
 public:
  // The index counts from 0. The callback runs before the thumbnail is made, and the thumbnail is
  // still returned, so a stop pressed at 9 leaves ten slots filled, 0 to 9.
  StoppingSource(int at, std::function<void()> press) : at_(at), press_(std::move(press)) {}
  ThumbnailResult take(int index) override {
    if (index == at_) press_();
    return InProcessThumbnails::take(index);
  }

 private:
  int at_;
  std::function<void()> press_;
};

// The stop takes effect between thumbnails: the one being made is still shown, and no further one
// is.
TEST(AlbumPages, StopButtonEndsTheFillAfterTheThumbnailInHand) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 70);
  // The source has to exist before the harness that takes it over, so the callback captures this
  // pointer by reference. It is set before showAllFiles, the first call here that takes
  // thumbnails.
  test::AlbumHarness* harness = nullptr;
  auto source = std::make_unique<StoppingSource>(9, [&harness] {
    // While the fill runs the stop button shows and the page numbers are disabled; the checks
    // after the fill expect the reverse.
    ASSERT_FALSE(harness->area.stopButton()->isHidden());
    ASSERT_FALSE(harness->area.pageLabel(PageSide::Left)->isEnabled());
    harness->area.stopButton()->click();
  });
  test::AlbumHarness album(dir.path(), std::move(source));
  harness = &album;
  album.controller->showAllFiles();
  EXPECT_EQ(album.visibleSlots(), 10);
  for (int slot = 0; slot < 60; ++slot) EXPECT_EQ(album.area.slotPicture(slot)->isHidden(), slot >= 10) << slot;
  EXPECT_TRUE(album.area.stopButton()->isHidden());
  EXPECT_TRUE(album.area.pageLabel(PageSide::Right)->isEnabled());
  EXPECT_EQ(album.folderLine(), dir.path());
  // Turning forward depends on the 70 entries, not on how many slots the stopped fill reached.
  EXPECT_TRUE(album.controller->pages().canTurnForward());
}

TEST(AlbumPages, EscapeWorksAsTheStopButton) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 70);
  test::AlbumHarness* harness = nullptr;
  auto source = std::make_unique<StoppingSource>(9, [&harness] { QTest::keyClick(&harness->area, Qt::Key_Escape); });
  test::AlbumHarness album(dir.path(), std::move(source));
  harness = &album;
  // The key travels as a real key event, so the window is shown and active before the fill that
  // sends it begins.
  album.area.show();
  QApplication::setActiveWindow(&album.area);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&album.area));
  album.controller->showAllFiles();
  EXPECT_EQ(album.visibleSlots(), 10);
  EXPECT_TRUE(album.area.stopButton()->isHidden());
  EXPECT_EQ(album.folderLine(), dir.path());
  EXPECT_TRUE(album.controller->pages().canTurnForward());
}

// What a long command (Extract All Icons) gets of the stop button.
TEST(AlbumPages, CommandsShowTheStopButtonAndLearnOfItsClick) {
  QTemporaryDir dir;
  test::AlbumHarness album(dir.path());
  const AlbumActions actions = album.controller->actions();
  actions.stopButton(true);
  ASSERT_FALSE(album.area.stopButton()->isHidden());
  EXPECT_FALSE(actions.stopAsked());
  album.area.stopButton()->click();
  EXPECT_TRUE(actions.stopAsked());
  actions.stopButton(false);
  EXPECT_TRUE(album.area.stopButton()->isHidden());
  actions.stopButton(true);
  // The click above belongs to the earlier run; showing the button again has to clear it, or the
  // next command would end at once.
  EXPECT_FALSE(actions.stopAsked()) << "a new run starts without the old stop";
}

// In name order the slots are a.png, b.png, c.ico and ico, one for each way of describing a file.
TEST(AlbumPages, ClickSelectsAndDescribes) {
  QTemporaryDir dir;
  test::makeImage(dir.filePath("a.png"), 640, 480);
  test::makeJunk(dir.filePath("b.png"), 1234);
  test::makeIcon(dir.filePath("c.ico"));
  test::makeIcon(dir.filePath("ico"));
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  ASSERT_EQ(album.visibleSlots(), 4);
  EXPECT_TRUE(album.prompter.calls().empty());
  // The picture is scaled by one factor to fit 32 pixels: 640x480 divided by 20 is 32x24.
  EXPECT_EQ(album.area.slotPicture(0)->picture().size(), QSize(32, 24));
  EXPECT_TRUE(album.area.slotPicture(1)->picture().isNull());  // undecodable: no picture

  album.controller->slotPressed(0, Qt::LeftButton, {});
  EXPECT_EQ(album.values.selectedSlot, 0);
  EXPECT_EQ(album.values.currentFile, dir.filePath("a.png"));
  EXPECT_TRUE(album.countLine().startsWith("(640x480x")) << album.countLine().toStdString();
  EXPECT_EQ(album.folderLine(), dir.filePath("a.png"));
  EXPECT_EQ(album.area.folderLine()->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(album.area.folderLine()->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(album.area.countLine()->palette().color(QPalette::Window), QColor(128, 255, 128));
  EXPECT_FALSE(album.area.selectionFrame()->isHidden());
  // The frame starts 3 pixels left of and above its slot: (25, 70) becomes (22, 67).
  EXPECT_EQ(album.area.selectionFrame()->pos(), QPoint(22, 67));

  album.controller->slotPressed(1, Qt::LeftButton, {});
  EXPECT_EQ(album.countLine(), "Unrecognized image! (1,234 bytes)");
  album.controller->slotPressed(2, Qt::LeftButton, {});
  // The size follows from the icon format: 6 + 16 bytes of headers, 40 of bitmap header, 64 of
  // palette, 512 of 4-bit pixels and 128 of mask make 766.
  EXPECT_EQ(album.countLine(), "(32x32x16) 766 bytes");

  QSignalSpy menu(album.controller.get(), &AlbumController::slotRightClicked);
  // A right press selects the slot as a left one does, then passes its point on as the signal's
  // second argument.
  album.controller->slotPressed(3, Qt::RightButton, QPoint(7, 8));
  EXPECT_EQ(album.values.selectedSlot, 3);
  ASSERT_EQ(menu.count(), 1);
  EXPECT_EQ(menu[0][1].toPoint(), QPoint(7, 8));
  // "ico" is described by its slot's line, not by the icon header reader.
  EXPECT_EQ(album.countLine(), album.controller->slotInfoLine(3));
  EXPECT_TRUE(album.countLine().startsWith("(32x32x")) << album.countLine().toStdString();

  // Hidden slots take no clicks.
  album.controller->slotPressed(10, Qt::LeftButton, {});
  EXPECT_EQ(album.values.selectedSlot, 3);
}

TEST(AlbumPages, DoubleClickOpensTheViewerOrTheEditor) {
  QTemporaryDir dir;
  test::makeImage(dir.filePath("a.png"), 64, 64);
  test::makeIcon(dir.filePath("b.ico"));
  test::makeImage(dir.filePath("ico"), 20, 10);
  test::makeImage(dir.filePath("trashed.png"), 20, 10);
  test::AlbumHarness album(dir.path());
  // Installed before the fill, since the fill already puts the deleted picture in the slot of a
  // trashed file.
  album.controller->setTrashLookup([](const QString& path) { return path.endsWith("trashed.png"); });
  album.controller->showAllFiles();
  QSignalSpy viewer(album.controller.get(), &AlbumController::viewImageRequested);
  QSignalSpy editor(album.controller.get(), &AlbumController::editIconRequested);

  // A double-click from the mouse begins with a press, which selects the slot, so the helper sends
  // both in that order.
  auto doubleClick = [&album](int slot) {
    album.controller->slotPressed(slot, Qt::LeftButton, {});
    album.controller->slotDoubleClicked(slot);
  };
  doubleClick(0);
  ASSERT_EQ(viewer.count(), 1);
  EXPECT_EQ(viewer[0][0].toString(), dir.filePath("a.png"));
  // The second argument is the path, two spaces and the description of the image.
  EXPECT_TRUE(viewer[0][1].toString().startsWith(dir.filePath("a.png") + "  (64x64x"));
  doubleClick(1);
  ASSERT_EQ(editor.count(), 1);
  EXPECT_EQ(editor[0][0].toString(), dir.filePath("b.ico"));
  doubleClick(2);  // a file named exactly "ico" is no icon file
  EXPECT_EQ(viewer.count(), 2);
  EXPECT_EQ(editor.count(), 1);

  // A trashed file shows the deleted picture and opens nothing.
  EXPECT_EQ(album.area.slotPicture(3)->picture(), AlbumController::deletedPicture());
  doubleClick(3);
  EXPECT_EQ(viewer.count(), 2);
  ASSERT_EQ(album.prompter.messages().size(), 1u);
  EXPECT_EQ(album.prompter.lastCall().title, "FYI");
  EXPECT_EQ(album.prompter.lastCall().text, "This image has already been deleted!");
  EXPECT_EQ(album.prompter.lastCall().icon, MessageIcon::Information);
}

TEST(AlbumPages, BackgroundColourReachesEverySlotAtOnce) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 3);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  album.controller->setImageBackColor(0x00FF8000);  // blue 255, green 128
  // Slots 0 and 2 hold pictures while 30 and 59 are empty; the colour must reach both kinds
  // without a refill.
  for (int slot : {0, 2, 30, 59}) EXPECT_EQ(album.area.slotPicture(slot)->background(), QColor(0, 128, 255));
  EXPECT_EQ(album.values.imgBackColor, 0x00FF8000u);
  album.controller->ResetPage();
  EXPECT_EQ(album.area.slotPicture(0)->background(), QColor(0, 128, 255));
}

// Slots restart at 0 on each pair while icons count through: slot 0 here is icon 60, and the text
// shown counts from 1, giving "icon 61".
TEST(AlbumPages, IconSixtyOneOnTheSecondPagePair) {
  QTemporaryDir dir;
  const QString library = test::makeLibrary(dir.path(), "many.dll", 61);
  ASSERT_FALSE(library.isEmpty()) << "mingw-w64 binutils are needed";
  test::AlbumHarness album(dir.path());
  album.controller->showProgramsAndLibraries();
  ASSERT_EQ(album.values.iconCount, 61);
  EXPECT_EQ(album.countLine(), "61 icons in many.dll");
  EXPECT_EQ(album.visibleSlots(), 60);
  album.controller->turnForward();
  EXPECT_EQ(album.leftLabel(), "3");
  EXPECT_EQ(album.visibleSlots(), 1);
  EXPECT_EQ(album.countLine(), "61 icons in many.dll");  // a page turn keeps it in filter 2
  album.controller->slotPressed(0, Qt::LeftButton, {});
  EXPECT_EQ(album.values.selectedIcon, 60);
  EXPECT_EQ(album.values.currentFile, "icon 61");
  EXPECT_EQ(album.folderLine(), "icon 61");
}

// The fill's list is emptied while thumbnail 9 is being taken. The nine slots already filled must
// be cleared, the thumbnail in hand must not appear, and the controls must return to their idle
// state.
TEST(AlbumPages, DroppingTheLastProgramDuringAFillEndsIt) {
  QTemporaryDir dir;
  ASSERT_FALSE(test::makeLibrary(dir.path(), "many.dll", 70).isEmpty()) << "mingw-w64 binutils are needed";
  test::AlbumHarness* harness = nullptr;
  // The delete command runs between two thumbnails of the fill.
  auto source = std::make_unique<StoppingSource>(9, [&harness] {
    const AlbumActions actions = harness->controller->actions();
    actions.run(actions.removeCurrentProgram);
  });
  test::AlbumHarness album(dir.path(), std::move(source));
  harness = &album;
  album.controller->showProgramsAndLibraries();
  EXPECT_EQ(album.values.iconCount, 0);
  EXPECT_EQ(album.visibleSlots(), 0);
  EXPECT_FALSE(album.controller->isFilling());
  EXPECT_TRUE(album.area.stopButton()->isHidden());
  EXPECT_TRUE(album.area.pageLabel(PageSide::Right)->isEnabled());
  EXPECT_FALSE(album.controller->pages().canTurnForward());
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// Counts the mouse releases that reach a widget.
class ReleaseCounter : public QObject {
 public:
  int releases = 0;
  // Returning false lets the event go on to the widget, so counting does not change how it is
  // handled.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }
};

// Qt passes a mouse event that a widget ignores on to its parent. The filter sits on the area and
// sees only what is delivered there, so a count of 0 means the slot kept the release.
TEST(AlbumPages, ReleasesOnASlotStayOffTheFreeArea) {
  test::AlbumHarness album(QDir::tempPath());
  ReleaseCounter counter;
  album.area.installEventFilter(&counter);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(album.area.slotPicture(0), &release);
  EXPECT_EQ(counter.releases, 0);
}

}  // namespace
}  // namespace gw
