// The album from the keyboard, through real key events: the arrows select
// as a click does and turn the pages at the book's edge, Enter opens as a
// double-click does, Tab reaches the toolbar's buttons and the page numbers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "AlbumTestSupport.h"
#include "album/PageLabel.h"
#include "album/SelectionFrame.h"
#include "album/SlotPicture.h"

namespace gw {
namespace {

void makeFolder(const QString& folder, int count) {
  for (int i = 0; i < count; ++i)
    test::makeImage(QStringLiteral("%1/img%2.png").arg(folder).arg(i, 3, 10, QChar('0')), 2, 2);
}

QString image(const QTemporaryDir& dir, int entry) {
  return dir.filePath(QStringLiteral("img%1.png").arg(entry, 3, 10, QChar('0')));
}

class AlbumKeyboard : public testing::Test {
 protected:
  void open(test::AlbumHarness& album) {
    album.area.show();
    QApplication::setActiveWindow(&album.area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&album.area));
  }
  void key(test::AlbumHarness& album, int key) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &album.area, Qt::Key(key));
  }
};

TEST_F(AlbumKeyboard, ArrowsSelectAsAClickDoesAndTurnThePagesAtTheEdge) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 61);
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  open(album);
  ASSERT_EQ(QApplication::focusWidget(), &album.area) << "the window opens with the keyboard on the book";

  key(album, Qt::Key_Right);  // nothing selected yet: the first slot
  EXPECT_EQ(album.values.selectedSlot, 0);
  EXPECT_EQ(album.values.currentFile, image(dir, 0));
  EXPECT_EQ(album.folderLine(), image(dir, 0));
  EXPECT_TRUE(album.countLine().startsWith("(2x2x")) << album.countLine().toStdString();
  EXPECT_EQ(album.area.folderLine()->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_FALSE(album.area.selectionFrame()->isHidden());
  EXPECT_EQ(album.area.selectionFrame()->pos(), album.area.slotPicture(0)->pos() - QPoint(3, 3));

  key(album, Qt::Key_Right);
  key(album, Qt::Key_Down);
  EXPECT_EQ(album.values.selectedSlot, 6);
  EXPECT_EQ(album.area.selectionFrame()->pos(), album.area.slotPicture(6)->pos() - QPoint(3, 3));

  // A mouse click and the keys share one selection.
  QTest::mouseClick(album.area.slotPicture(39), Qt::LeftButton);
  ASSERT_EQ(album.values.selectedSlot, 39);
  key(album, Qt::Key_Right);  // the right page's outer edge: forward
  EXPECT_EQ(album.leftLabel(), "3");
  EXPECT_EQ(album.rightLabel(), "4");
  EXPECT_EQ(album.values.selectedSlot, 0) << "row 1 is empty: the one slot shown";
  EXPECT_EQ(album.values.currentFile, image(dir, 60));
  key(album, Qt::Key_Right);  // no next pages
  EXPECT_EQ(album.leftLabel(), "3");
  EXPECT_EQ(album.values.selectedSlot, 0);

  key(album, Qt::Key_Left);  // the left page's outer edge: back, row 0's last
  EXPECT_EQ(album.leftLabel(), "1");
  EXPECT_EQ(album.values.selectedSlot, 34);
  EXPECT_EQ(album.values.currentFile, image(dir, 34));
  EXPECT_FALSE(album.area.selectionFrame()->isHidden());
}

TEST_F(AlbumKeyboard, EnterOpensTheSelectedFileAndNothingOnOtherPages) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 61);
  test::makeIcon(dir.filePath("zz.ico"));  // entry 61, on the second pages
  test::AlbumHarness album(dir.path());
  album.controller->showAllFiles();
  open(album);
  QSignalSpy viewer(album.controller.get(), &AlbumController::viewImageRequested);
  QSignalSpy editor(album.controller.get(), &AlbumController::editIconRequested);

  key(album, Qt::Key_Return);  // nothing selected
  EXPECT_EQ(viewer.count(), 0);
  key(album, Qt::Key_Space);  // Space selects, it does not open
  EXPECT_EQ(album.values.selectedSlot, 0);
  EXPECT_EQ(viewer.count(), 0);
  key(album, Qt::Key_Down);
  key(album, Qt::Key_Enter);
  ASSERT_EQ(viewer.count(), 1);
  EXPECT_EQ(viewer[0][0].toString(), image(dir, 5));

  // Page Down turns as the right page number does; the selection made on
  // the first pages opens nothing on these.
  key(album, Qt::Key_PageDown);
  ASSERT_EQ(album.leftLabel(), "3");
  key(album, Qt::Key_Return);
  EXPECT_EQ(viewer.count(), 1);
  EXPECT_EQ(editor.count(), 0);
  key(album, Qt::Key_Right);
  key(album, Qt::Key_Right);
  EXPECT_EQ(album.values.currentFile, dir.filePath("zz.ico"));
  key(album, Qt::Key_Return);
  ASSERT_EQ(editor.count(), 1);
  EXPECT_EQ(editor[0][0].toString(), dir.filePath("zz.ico"));
  key(album, Qt::Key_PageUp);
  EXPECT_EQ(album.leftLabel(), "1");
}

// In filter 2 the slots are icons of the chosen program: the keys select
// and turn as clicks and the page numbers do, and Enter asks for the
// extracted-icon save as a double-click does.
TEST_F(AlbumKeyboard, IconsOfAProgramTurnAndOpenAsWithTheMouse) {
  QTemporaryDir dir;
  const QString library = test::makeLibrary(dir.path(), "many.dll", 61);
  ASSERT_FALSE(library.isEmpty()) << "mingw-w64 binutils are needed";
  test::AlbumHarness album(dir.path());
  album.controller->showProgramsAndLibraries();
  ASSERT_EQ(album.values.iconCount, 61);
  open(album);
  album.area.setFocus(Qt::TabFocusReason);
  QSignalSpy extract(album.controller.get(), &AlbumController::extractIconRequested);
  key(album, Qt::Key_Space);
  for (int i = 0; i < 9; ++i) key(album, Qt::Key_Right);
  ASSERT_EQ(album.values.selectedSlot, 34);
  key(album, Qt::Key_Right);  // forward: the one icon left
  EXPECT_EQ(album.leftLabel(), "3");
  EXPECT_EQ(album.values.selectedIcon, 60);
  EXPECT_EQ(album.values.currentFile, "icon 61");
  key(album, Qt::Key_Return);
  ASSERT_EQ(extract.count(), 1);
  EXPECT_EQ(extract[0][0].toInt(), 60);
}

TEST_F(AlbumKeyboard, TabReachesTheToolbarAndThePageNumbers) {
  QTemporaryDir dir;
  makeFolder(dir.path(), 61);
  test::AlbumHarness album(dir.path());
  auto* toolbar = new QWidget;
  auto* first = new QPushButton(QStringLiteral("a"), toolbar);
  auto* second = new QPushButton(QStringLiteral("b"), toolbar);
  second->move(40, 0);
  album.area.setToolbar(toolbar);
  album.controller->showAllFiles();
  open(album);
  PageLabel* left = album.area.pageLabel(PageSide::Left);
  PageLabel* right = album.area.pageLabel(PageSide::Right);
  const QImage unfocused = right->grab().toImage();

  const QWidget* expected[] = {first, second, left, right, &album.area};
  for (const QWidget* next : expected) {
    key(album, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
  key(album, Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), right);
  EXPECT_NE(right->grab().toImage(), unfocused) << "the focus shows";

  key(album, Qt::Key_Space);
  EXPECT_EQ(album.leftLabel(), "3");
  key(album, Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), left);
  key(album, Qt::Key_Return);
  EXPECT_EQ(album.leftLabel(), "1");
  key(album, Qt::Key_Return);  // refused, as a click on "1" is
  EXPECT_EQ(album.leftLabel(), "1");
  key(album, Qt::Key_Down);  // the slots' keys belong to the book
  EXPECT_EQ(QApplication::focusWidget(), left);
  EXPECT_EQ(album.values.selectedSlot, -1) << "the page numbers' keys select nothing";
}

}  // namespace
}  // namespace gw
