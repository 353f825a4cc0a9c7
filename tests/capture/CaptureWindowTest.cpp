// The capture window driven by real key and mouse events while it runs
// modally, and the saving that follows (colour depth, "glyphtmp.bmp", the
// save dialog), with a known picture standing in for the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "CaptureTestScreens.h"
#include "TestEnvironment.h"
#include "icons/capture/CapturePanel.h"
#include "icons/capture/CaptureWindow.h"
#include "icons/capture/ScreenCaptureCommand.h"
#include "icons/capture/ScreenGrab.h"
#include "platform/Paths.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

using test::coordinatePixel;
using test::coordinateScreen;

// Opens the real capture window over a made-up screen picture and sends it key and mouse events
// while it runs modally. The window is found among the visible top-level widgets, as the command
// creates it itself and the tests get no pointer to it beforehand. Once it closes, the same call
// goes on to ask for the colour depth, write the work bitmap and open the save dialog. Answers
// must therefore be queued before the capture starts, and files and flags are checked after it
// returns.
CaptureWindow* openCaptureWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<CaptureWindow*>(widget); window && window->isVisible()) return window;
  return nullptr;
}

// sendEvent() delivers at once, so the effect of every press can be checked as soon as this
// returns. Repeats are sent as separate key presses.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
  for (int i = 0; i < times; ++i) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
  }
}

// Qt's list of held buttons includes the button on a press but no longer on its release, so it is
// filled in for presses alone. The same point serves as local and global position, which fits a
// capture area starting at (0, 0).
void mouse(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &event);
}

class CaptureWindowTest : public testing::Test {
 protected:
  // Opens the capture over the screen picture with the pointer at `pointer`
  // and runs `drive` on the open window; the window is closed afterwards if
  // the driving left it open.
  void capture(const QImage& screen, QPoint pointer, const std::function<void(CaptureWindow&)>& drive) {
    // Tells whether the queued function ran at all. An ASSERT inside it leaves only the lambda, so
    // a window that was not found is also noticed at the end of capture().
    bool driven = false;
    // Queued before the capture begins, because captureFromGrab() returns only after the window
    // has closed and the saving is over. The timer fires inside the window's own event loop.
    QTimer::singleShot(0, [&] {
      CaptureWindow* window = openCaptureWindow();
      ASSERT_NE(window, nullptr);
      driven = true;
      drive(*window);
      // A window left open would keep the modal loop running, and the call below would not return.
      if (window->isVisible()) window->reject();
    });
    ScreenCaptureCommand::captureFromGrab(context, screen, QRect(QPoint(0, 0), screen.size()), pointer, nullptr);
    EXPECT_TRUE(driven);
  }

  QString target(const QString& name) const { return folder.filePath(name); }
  // Lies in the user's work folder and not in the test's temporary one, so it can survive from
  // test to test. Tests that expect it to be missing remove it first.
  static QString workBitmap() { return userWorkFile(QStringLiteral("glyphtmp.bmp")); }

  QTemporaryDir folder;
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
};

// Follows one capture through both files it leaves, the work bitmap and the icon. The icon's size
// adds up as 22 bytes of file headers, 40 of bitmap header, 32 * 32 * 3 = 3072 of colour and 32 *
// 4 = 128 of mask, 3262 together.
TEST_F(CaptureWindowTest, EnterSavesTheFramedSquareUnscaledAsAnIcon) {
  const QImage screen = coordinateScreen();
  // The order matters: the depth is asked for first, then the file name.
  prompter.type(QStringLiteral("24")).chooseFile(target(QStringLiteral("shot")));
  capture(screen, QPoint(100, 80), [](CaptureWindow& window) { press(&window, Qt::Key_Return); });

  ASSERT_EQ(prompter.calls().size(), 2u);
  EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("COLOR DEPTH"));
  EXPECT_EQ(prompter.calls()[0].defaultText, QStringLiteral("8"));
  EXPECT_EQ(prompter.calls()[1].kind, PromptCall::Kind::SaveFile);
  EXPECT_TRUE(values.albumNeedsRefresh);

  const QImage bitmap(workBitmap());
  ASSERT_EQ(bitmap.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(bitmap.pixel(x, y), coordinatePixel(84 + x, 64 + y)) << x << "," << y;
  // A name without an extension becomes an icon: 24 bits, 3262 bytes.
  EXPECT_EQ(QFileInfo(target(QStringLiteral("shot.ico"))).size(), 3262);
}

TEST_F(CaptureWindowTest, LeftClickCapturesWhereItClicksAndRightClickOnlyMoves) {
  const QImage screen = coordinateScreen();
  prompter.type(QStringLiteral("24")).chooseFile(target(QStringLiteral("click.bmp")));
  // The pointer starts at one place, is moved to a second and right-clicked at a third, so the
  // final left click can only give the right square if its own position is used.
  capture(screen, QPoint(100, 80), [](CaptureWindow& window) {
    mouse(&window, QEvent::MouseMove, QPoint(60, 70));
    mouse(&window, QEvent::MouseButtonPress, QPoint(50, 40), Qt::RightButton);
    mouse(&window, QEvent::MouseButtonRelease, QPoint(50, 40), Qt::RightButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.session().pointer(), QPoint(50, 40));
    // The press alone captures and closes the window; no release is sent.
    mouse(&window, QEvent::MouseButtonPress, QPoint(40, 30), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  });

  const QImage bitmap(target(QStringLiteral("click.bmp")));
  ASSERT_EQ(bitmap.size(), QSize(32, 32));
  // Around (40, 30) the square starts at 40 - 16 = 24 and 30 - 16 = 14, and its last pixel is 31
  // further on, at (55, 45).
  EXPECT_EQ(bitmap.pixel(0, 0), coordinatePixel(24, 14));
  EXPECT_EQ(bitmap.pixel(31, 31), coordinatePixel(55, 45));
  EXPECT_TRUE(values.albumNeedsRefresh);
}

TEST_F(CaptureWindowTest, EscapeSavesNothingAndAsksNothing) {
  QFile::remove(workBitmap());
  // Set beforehand, so that false at the end shows the abandoned capture cleared it and did not
  // just leave it alone.
  values.albumNeedsRefresh = true;
  capture(coordinateScreen(), QPoint(100, 80), [](CaptureWindow& window) {
    press(&window, Qt::Key_PageUp, Qt::NoModifier, 3);
    press(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_TRUE(prompter.calls().empty());
  EXPECT_FALSE(values.albumNeedsRefresh);
  EXPECT_FALSE(QFileInfo::exists(workBitmap()));
}

// Shows that squares of other sizes are scaled to 32 x 32 when saved. Eight Page Down presses take
// the half-size from 16 to 8, and 34 Page Up presses take it to 50.
TEST_F(CaptureWindowTest, EightPageDownsEnlargeSixteenPixelsAndPageUpsShrinkAHundred) {
  const QPoint centre(150, 120);
  struct SizeCase {
    int key;
    int presses;
    int inner;  // half-size of the red square around the centre
    int outer;  // half-size of the blue ring around it
    QPoint redPixel;
    QPoint bluePixel;
  };
  // 16 x 16 (eight Page Down, the ninth does nothing): the red 8 x 8 centre
  // fills the middle of the 32 x 32 bitmap, the blue ring its border.
  // 100 x 100 (34 Page Up): the red 50 x 50 centre covers the middle, the
  // blue ring shows at the corners.
  const SizeCase cases[] = {
      {Qt::Key_PageDown, 9, 4, 8, {16, 16}, {2, 2}},
      {Qt::Key_PageUp, 34, 25, 50, {16, 16}, {1, 1}},
  };
  for (const SizeCase& c : cases) {
    prompter.clear();
    prompter.type(QStringLiteral("24")).chooseFile(target(QStringLiteral("size.bmp")));
    // The picture is painted to match each case: its blue block is exactly as large as the square
    // to be captured, so no grey background should get into the bitmap. At 16 x 16 everything
    // doubles, and the red 8 x 8 centre covers pixels 8 to 23.
    capture(test::blocksScreen(centre, c.inner, c.outer), centre, [&](CaptureWindow& window) {
      press(&window, c.key, Qt::NoModifier, c.presses);
      EXPECT_EQ(window.session().capturedSquare().width(), 2 * c.outer);
      press(&window, Qt::Key_Enter, Qt::KeypadModifier);
    });
    const QImage bitmap(target(QStringLiteral("size.bmp")));
    ASSERT_EQ(bitmap.size(), QSize(32, 32)) << c.presses;
    EXPECT_EQ(bitmap.pixel(c.redPixel), qRgb(255, 0, 0)) << c.presses;
    EXPECT_EQ(bitmap.pixel(c.bluePixel), qRgb(0, 0, 255)) << c.presses;
  }
}

TEST_F(CaptureWindowTest, TheFrameIsShownInvertedButNeverCaptured) {
  const QImage screen = coordinateScreen(600, 500);  // the panel stays clear of the frame
  prompter.type(QStringLiteral("24")).chooseFile(target(QStringLiteral("frame.bmp")));
  capture(screen, QPoint(100, 80), [&](CaptureWindow& window) {
    // Moves the pointer to x = 101. The outline then starts at 101 - 16 - 1 = 84 and 80 - 16 - 1 =
    // 63, and ends 33 pixels further on, at (117, 96).
    press(&window, Qt::Key_Right, Qt::KeypadModifier);  // keypad arrows move too
    // Grabs the window as painted, outline included, while the file checked at the end must hold
    // the bare screen pixels. The conversion brings it to the same form as the test picture, so
    // pixel values can be compared directly.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect frame = window.session().frameRect();
    EXPECT_EQ(frame, QRect(84, 63, 34, 34));
    // The outline inverts the screen; inside and outside it the screen shows.
    EXPECT_EQ(shown.pixel(frame.topLeft()), coordinatePixel(84, 63) ^ 0x00ffffffu);
    // The exclusive-or flips red, green and blue and leaves the top byte, the alpha, as it is.
    EXPECT_EQ(shown.pixel(frame.bottomRight()), coordinatePixel(117, 96) ^ 0x00ffffffu);
    EXPECT_EQ(shown.pixel(frame.left() + 1, frame.top() + 1), coordinatePixel(85, 64));
    EXPECT_EQ(shown.pixel(frame.left() - 1, frame.top() + 5), coordinatePixel(83, 68));
    press(&window, Qt::Key_Return);
  });
  const QImage bitmap(target(QStringLiteral("frame.bmp")));
  ASSERT_EQ(bitmap.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(bitmap.pixel(x, y), coordinatePixel(85 + x, 64 + y)) << x << "," << y;
}

TEST_F(CaptureWindowTest, PanelShowsThePreviewAndHomeMovesItBetweenOpenings) {
  const QImage screen = coordinateScreen(800, 600);
  // First opening: the panel starts at the bottom right, 30 pixels above the edge, and Home sends
  // it to the top left. Leaving with Escape still keeps the new corner in the shared values.
  capture(screen, QPoint(100, 80), [](CaptureWindow& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Screen Capture"));
    const CapturePanel& panel = window.panel();
    EXPECT_EQ(panel.pos(), QPoint(800 - panel.width(), 600 - panel.height() - 30));
    EXPECT_EQ(panel.preview().pixel(0, 0), coordinatePixel(84, 64));
    press(&window, Qt::Key_Home);
    EXPECT_EQ(panel.pos(), QPoint(0, 0));
    press(&window, Qt::Key_Escape);
  });
  EXPECT_TRUE(values.captureWindowAtTopLeft);
  // The second opening starts from the kept corner. The keypad 7 does the same as Home and brings
  // the panel back.
  capture(screen, QPoint(100, 80), [](CaptureWindow& window) {
    EXPECT_EQ(window.panel().pos(), QPoint(0, 0));
    press(&window, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(window.panel().pos(), QPoint(800 - window.panel().width(), 600 - window.panel().height() - 30));
    press(&window, Qt::Key_Escape);
  });
  EXPECT_FALSE(values.captureWindowAtTopLeft);
}

TEST_F(CaptureWindowTest, NoDepthSavesNothingAndCancellingTheDialogWritesNothing) {
  // Another test may have left the file behind, and the check below needs it to be absent.
  QFile::remove(workBitmap());
  // Cancelling the depth question stops before the work bitmap is written and before the save
  // dialog, hence a single prompt.
  prompter.cancel();
  capture(coordinateScreen(), QPoint(100, 80), [](CaptureWindow& window) { press(&window, Qt::Key_Return); });
  EXPECT_EQ(prompter.calls().size(), 1u);
  EXPECT_FALSE(values.albumNeedsRefresh);
  EXPECT_FALSE(QFileInfo::exists(workBitmap()));

  prompter.clear();
  // Now the depth is given and only the dialog is cancelled. Nothing appears in the target folder,
  // but the album is still marked for a refresh.
  prompter.type(QStringLiteral("8")).cancel();
  capture(coordinateScreen(), QPoint(100, 80), [](CaptureWindow& window) { press(&window, Qt::Key_Return); });
  EXPECT_EQ(prompter.calls().size(), 2u);
  EXPECT_TRUE(values.albumNeedsRefresh);  // as after any capture that reached the dialog
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(CaptureWindowTest, AWorkBitmapThatCannotBeWrittenIsReportedAndNothingElseIsAsked) {
  QFile::remove(workBitmap());
  // The removal above is needed because mkpath() can't create a folder where a file of that name
  // stands. Opening the path for writing then fails.
  QDir().mkpath(workBitmap());  // a folder in the way of "glyphtmp.bmp"
  prompter.type(QStringLiteral("8"));
  capture(coordinateScreen(), QPoint(100, 80), [](CaptureWindow& window) { press(&window, Qt::Key_Return); });
  // The depth question and the error message. A third call would be the save dialog, which must
  // not open without a work bitmap.
  ASSERT_EQ(prompter.calls().size(), 2u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (CAPTURE: Form_QueryUnload)"));
  EXPECT_EQ(prompter.lastCall().icon, MessageIcon::Critical);
  EXPECT_FALSE(values.albumNeedsRefresh);
}

TEST(ScreenGrab, OnlyAFailedGrabIsRefusedNotADarkScreen) {
  // A desktop with a plain black background reads as all black.
  QImage black(64, 48, QImage::Format_RGB32);
  black.fill(Qt::black);
  // A grab is judged by whether there is an image at all and not by its colours, so an all-black
  // one passes and only the null image is refused.
  EXPECT_TRUE(isUsableGrab(black));
  EXPECT_FALSE(isUsableGrab(QImage()));
}

TEST(ScreenCaptureCommand, SaysSoWhenTheScreenCannotBeReadAndShowsTheMainWindowAgain) {
  // A session that cannot read the screen hands back no picture.
  auto unreadableScreen = [](QScreen*) {
    return ScreenGrab{QImage(), QRect(0, 0, 64, 48), GrabFailure::Unreadable, QString()};
  };
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  // Starts as true so that the final check shows that the failed capture resets it.
  values.albumNeedsRefresh = true;
  AppContext context{prompter, desktop, values};
  QWidget mainWindow;
  mainWindow.show();
  ScreenCaptureCommand::run(context, &mainWindow, unreadableScreen);
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("FYI"));
  // The expected text comes from the same function that words the message, so this checks that the
  // right reason is reported, not its exact wording.
  EXPECT_EQ(prompter.lastCall().text, grabFailureMessage(GrabFailure::Unreadable, QString()));
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_FALSE(values.albumNeedsRefresh);
}

}  // namespace
}  // namespace gw
