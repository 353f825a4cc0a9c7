// The toolbar's geometry and clicks, and the tip timer's title and hover
// frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/MainToolbar.h"
#include "app/TipTimer.h"

namespace gw {
namespace {

// Drives the toolbar with synthetic mouse and key events and reads back its geometry, pictures and
// signals, then checks how the tip timer turns the widget under the pointer into a window title
// and a hover frame. The timer is stepped by calling tick() directly, so no test waits for its
// interval. In the fixture a probe supplies the widget under the pointer; the last test sets no
// probe and sends enter and leave events instead. The toolbar must outlive the timer, which works
// on it by reference.
TEST(MainToolbarTest, ButtonsAndHoverFrameInPixels) {
  const struct {
    int index;
    QRect button;
    QRect frame;
  } cases[] = {
      {0, QRect(15, 10, 34, 34), QRect(10, 5, 44, 45)},
      {4, QRect(195, 10, 34, 34), QRect(190, 5, 44, 45)},
      {10, QRect(465, 10, 34, 34), QRect(460, 5, 44, 45)},
  };
  MainToolbar toolbar;
  // Neighbouring buttons start 45 pixels apart, so button 4 lies at 15 + 4 * 45 = 195. The frame
  // starts 5 pixels left of and above its button, here at 190, 5.
  for (const auto& c : cases) {
    EXPECT_EQ(toolbar.button(c.index)->geometry(), c.button) << c.index;
    toolbar.showHoverFrame(c.index);
    EXPECT_EQ(toolbar.hoverFrameGeometry(), c.frame) << c.index;
    // Every button shows a picture.
    EXPECT_FALSE(static_cast<QLabel*>(toolbar.button(c.index))->pixmap().isNull());
  }
}

TEST(MainToolbarTest, DoubleClickDeliversOneClickFirst) {
  MainToolbar toolbar;
  std::vector<ToolbarButton> clicks, doubleClicks;
  QObject::connect(&toolbar, &MainToolbar::clicked, [&](ToolbarButton b) { clicks.push_back(b); });
  QObject::connect(&toolbar, &MainToolbar::doubleClicked, [&](ToolbarButton b) { doubleClicks.push_back(b); });
  QWidget* trash = toolbar.button(int(ToolbarButton::Delete));
  const QPointF at(10, 10);
  auto send = [&](QEvent::Type type) {
    // A release carries no held button: the buttons argument is the state after the event, while
    // the button argument still names the left one.
    QMouseEvent event(type, at, trash->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(trash, &event);
  };
  // The order in which Qt delivers a double click. The second release must not count as another
  // click, so each list ends with exactly one entry.
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  send(QEvent::MouseButtonDblClick);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, std::vector<ToolbarButton>{ToolbarButton::Delete});
  EXPECT_EQ(doubleClicks, std::vector<ToolbarButton>{ToolbarButton::Delete});
}

// Through real key events: Tab reaches each button, Left and Right move
// along the row (stopping at its ends), Space and Enter click.
TEST(MainToolbarTest, TheKeyboardReachesAndClicksTheButtons) {
  MainToolbar toolbar;
  toolbar.show();
  QApplication::setActiveWindow(&toolbar);
  // Without an active window focusWidget() is null and the keys below would have no receiver,
  // hence the assertion.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&toolbar));
  std::vector<ToolbarButton> clicks;
  QObject::connect(&toolbar, &MainToolbar::clicked, [&](ToolbarButton b) { clicks.push_back(b); });
  // The focused widget is looked up for each key, so a key goes to wherever the previous one moved
  // the focus.
  auto key = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
  toolbar.button(0)->setFocus(Qt::TabFocusReason);
  const QImage unfocused = toolbar.button(1)->grab().toImage();
  key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), toolbar.button(1));
  EXPECT_NE(toolbar.button(1)->grab().toImage(), unfocused) << "the focus shows";
  // Space clicks button 1, Right and Return click button 2, then Left goes 2, 1, 0 and stays at 0
  // for Enter. The three clicks therefore arrive as buttons 1, 2, 0.
  key(Qt::Key_Space);
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  key(Qt::Key_Left);  // the row's first button: it stays
  key(Qt::Key_Enter);
  EXPECT_EQ(clicks, (std::vector<ToolbarButton>{ToolbarButton::CreateIcon, ToolbarButton::EditIcon,
                                                ToolbarButton::ChangeDirectory}));
  toolbar.button(10)->setFocus(Qt::TabFocusReason);
  key(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), toolbar.button(10));
}

TEST(MainToolbarTest, TrashPictureFollowsTheTrash) {
  MainToolbar toolbar;
  auto* trash = static_cast<QLabel*>(toolbar.button(int(ToolbarButton::Delete)));
  // The image keeps the pixels of the empty state, so the last check proves that the same picture
  // returns, not just another one.
  const QImage empty = trash->pixmap().toImage();
  toolbar.setTrashFull(true);
  EXPECT_NE(trash->pixmap().toImage(), empty);
  toolbar.setTrashFull(false);
  EXPECT_EQ(trash->pixmap().toImage(), empty);
}

class TipTimerTest : public testing::Test {
 protected:
  // The first callback records each title in order; the second only counts its calls.
  TipTimerTest() : tips_(toolbar_, TipWindow{[this](const QString& t) { titles_ << t; }, [this] { ++captions_; }}) {
    tips_.setPointerProbe([this] { return under_; });
  }
  MainToolbar toolbar_;
  QWidget album_;
  // What the probe answers; null means the pointer is over no widget of the program.
  QWidget* under_ = nullptr;
  QStringList titles_;
  int captions_ = 0;
  // Declared last: it is built from toolbar_, and its callbacks use the members above, which must
  // outlive it.
  TipTimer tips_;
};

TEST_F(TipTimerTest, RestingOnAButtonShowsItsTipAndFrame) {
  EXPECT_EQ(tips_.interval(), 1000);
  tips_.tick();  // the pointer is nowhere yet: nothing changes
  EXPECT_TRUE(titles_.isEmpty());

  under_ = toolbar_.button(int(ToolbarButton::ExtractIcon));
  tips_.tick();
  tips_.tick();  // still the same button: nothing more
  EXPECT_EQ(titles_, QStringList{QStringLiteral("Extract icon")});
  EXPECT_TRUE(toolbar_.hoverFrameVisible());
  EXPECT_EQ(toolbar_.hoverFrameGeometry(), MainToolbar::hoverFrameRect(4));
  EXPECT_EQ(tips_.interval(), 1000);

  under_ = toolbar_.button(int(ToolbarButton::Delete));
  tips_.tick();
  EXPECT_EQ(titles_.last(), QStringLiteral("First click on the image then click here to delete it"));
  EXPECT_EQ(toolbar_.hoverFrameGeometry(), MainToolbar::hoverFrameRect(8));
}

TEST_F(TipTimerTest, LeavingTheButtonsRestoresTheTitle) {
  under_ = toolbar_.button(int(ToolbarButton::Help));
  tips_.tick();
  under_ = &album_;
  tips_.tick();
  EXPECT_EQ(titles_, (QStringList{QStringLiteral("How do I...?"), QStringLiteral("Image Browser")}));
  EXPECT_FALSE(toolbar_.hoverFrameVisible());
  // Leaving the buttons calls the second callback once, and the interval drops from 1000 to 500.
  EXPECT_EQ(captions_, 1);
  EXPECT_EQ(tips_.interval(), 500);
  // The toolbar's own background is off the buttons too.
  under_ = &toolbar_;
  tips_.tick();
  EXPECT_EQ(titles_.last(), QStringLiteral("Image Browser"));
}

TEST(TipTimerPointer, LeavingTheProgramsWindowsRestoresTheTitle) {
  // No probe: the tips follow the enter and leave events themselves.
  QWidget window;
  auto* toolbar = new MainToolbar(&window);
  QStringList titles;
  // The second callback is empty here, although leaving the buttons calls it in the fixture's
  // test, so the timer has to cope with an empty one.
  TipTimer tips(*toolbar, TipWindow{[&](const QString& t) { titles << t; }, {}});
  const auto send = [](QWidget* widget, QEvent::Type type) {
    if (type == QEvent::Enter) {
      // Receivers may cast an Enter event to QEnterEvent, so a plain QEvent would not do.
      QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
      QCoreApplication::sendEvent(widget, &event);
    } else {
      QEvent event(type);
      QCoreApplication::sendEvent(widget, &event);
    }
  };
  QWidget* button = toolbar->button(int(ToolbarButton::ScreenCapture));
  // Entered from the outermost widget inwards and left in the reverse order, as a real pointer
  // would do it.
  for (QWidget* widget : {&window, static_cast<QWidget*>(toolbar), button}) send(widget, QEvent::Enter);
  tips.tick();
  for (QWidget* widget : {button, static_cast<QWidget*>(toolbar), &window}) send(widget, QEvent::Leave);
  tips.tick();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Screen capture"), QStringLiteral("Image Browser")}));
}

}  // namespace
}  // namespace gw
