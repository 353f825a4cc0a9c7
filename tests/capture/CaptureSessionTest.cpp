// The capture logic without the window: keys, the frame and the square at
// the screen's edges, the preview and the Home toggle.

#include <gtest/gtest.h>

#include "CaptureTestScreens.h"
#include "icons/capture/CaptureKeys.h"
#include "icons/capture/CaptureSession.h"

namespace gw {
namespace {

using test::coordinatePixel;
using test::coordinateScreen;

// Checks the capture logic with plain values and made-up screens, without opening a window. Keys
// are first translated by captureKeyFor(), and the resulting actions are fed to a CaptureSession,
// which tracks the pointer and the half-size of the square around it. The frame, the captured
// image and the window position are then derived from that state. The corner flag belongs to the
// caller and is passed in, so it lasts from one session to the next.
struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  CaptureKey expected;
};

TEST(CaptureKeys, MapsEveryKeyOfTheLegendWithNumLockOnAndOff) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  // With Num Lock on the keypad sends digits, with it off the navigation keys, and both carry the
  // keypad modifier. Each action is therefore listed in several forms, and a digit counts only
  // with that modifier.
  const KeyCase cases[] = {
      {Qt::Key_Return, none, CaptureKey::Capture},
      {Qt::Key_Enter, keypad, CaptureKey::Capture},
      {Qt::Key_Escape, none, CaptureKey::Abandon},
      {Qt::Key_PageUp, none, CaptureKey::Grow},
      {Qt::Key_9, keypad, CaptureKey::Grow},
      {Qt::Key_PageUp, keypad, CaptureKey::Grow},
      {Qt::Key_PageDown, none, CaptureKey::Shrink},
      {Qt::Key_3, keypad, CaptureKey::Shrink},
      {Qt::Key_Home, none, CaptureKey::ToggleCorner},
      {Qt::Key_7, keypad, CaptureKey::ToggleCorner},
      {Qt::Key_Left, none, CaptureKey::Left},
      {Qt::Key_4, keypad, CaptureKey::Left},
      {Qt::Key_Right, none, CaptureKey::Right},
      {Qt::Key_6, keypad, CaptureKey::Right},
      {Qt::Key_Up, none, CaptureKey::Up},
      {Qt::Key_8, keypad, CaptureKey::Up},
      {Qt::Key_Down, none, CaptureKey::Down},
      {Qt::Key_2, keypad, CaptureKey::Down},
      // Digits of the main keyboard and other keys do nothing.
      {Qt::Key_9, none, CaptureKey::None},
      {Qt::Key_5, keypad, CaptureKey::None},
      {Qt::Key_Space, none, CaptureKey::None},
      {Qt::Key_End, none, CaptureKey::None},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(captureKeyFor(c.key, c.modifiers), c.expected) << "key " << std::hex << c.key;
}

TEST(CaptureSession, TakesTheSquareAroundThePointerPixelForPixel) {
  bool atTopLeft = false;
  CaptureSession session(coordinateScreen(), QPoint(100, 80), atTopLeft);
  EXPECT_EQ(session.halfSize(), 16);
  // The square runs from the pointer minus the half-size: 100 - 16 = 84 and 80 - 16 = 64, with a
  // side of 2 * 16 = 32.
  EXPECT_EQ(session.capturedSquare(), QRect(84, 64, 32, 32));
  // The outline lies one pixel outside the square on every side.
  EXPECT_EQ(session.frameRect(), QRect(83, 63, 34, 34));

  const QImage captured = session.capturedImage();
  ASSERT_EQ(captured.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(captured.pixel(x, y), coordinatePixel(84 + x, 64 + y)) << x << "," << y;
  // At the default size the preview is the square itself.
  EXPECT_EQ(session.preview().convertToFormat(QImage::Format_RGB32), captured);
}

TEST(CaptureSession, AtTheScreenEdgesKeepsTheSquareAndFillsWhatIsOffTheScreenWithBlack) {
  bool atTopLeft = false;
  const QImage screen = coordinateScreen(240, 200);
  struct EdgeCase {
    QPoint pointer;
    QPoint expectedPointer;
  };
  // Each pair is the pointer asked for and the one expected. Places off the screen are pulled to
  // the nearest pixel, so on this 240 x 200 screen (500, 500) becomes (239, 199).
  const EdgeCase cases[] = {
      {{0, 0}, {0, 0}}, {{239, 199}, {239, 199}}, {{-40, 50}, {0, 50}}, {{500, 500}, {239, 199}}, {{5, 199}, {5, 199}},
  };
  for (const EdgeCase& c : cases) {
    CaptureSession session(screen, c.pointer, atTopLeft);
    ASSERT_EQ(session.pointer(), c.expectedPointer);
    // The square is not pushed back onto the screen: at pointer (0, 0) it starts at (-16, -16) and
    // only its lower right quarter shows screen pixels.
    const QRect square = session.capturedSquare();
    const QImage captured = session.capturedImage();
    ASSERT_EQ(captured.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const QPoint place = square.topLeft() + QPoint(x, y);
        // The test screen has no black pixel, so black in the result can only be the filling for
        // places off the screen.
        const QRgb expected = screen.rect().contains(place) ? coordinatePixel(place.x(), place.y()) : qRgb(0, 0, 0);
        ASSERT_EQ(captured.pixel(x, y), expected) << "pointer " << c.pointer.x() << "," << c.pointer.y();
      }
  }
}

TEST(CaptureSession, PageDownStopsAtHalfSizeEightAndPageUpHasNoLimit) {
  bool atTopLeft = false;
  CaptureSession session(coordinateScreen(), QPoint(120, 100), atTopLeft);
  // The half-size falls by one with each press, from 16 to the lower limit of 8 after eight of
  // them.
  for (int press = 0; press < 8; ++press) EXPECT_TRUE(session.pressKey(CaptureKey::Shrink).frameChanged);
  EXPECT_EQ(session.halfSize(), 8);
  EXPECT_EQ(session.capturedImage().size(), QSize(16, 16));
  session.pressKey(CaptureKey::Shrink);
  EXPECT_EQ(session.halfSize(), 8);
  EXPECT_EQ(session.preview().size(), QSize(32, 32));

  // 8 + 42 = 50, which gives a square of 100 x 100 starting at (120 - 50, 100 - 50). The preview
  // keeps its 32 x 32 size whatever the square measures.
  for (int press = 0; press < 42; ++press) session.pressKey(CaptureKey::Grow);
  EXPECT_EQ(session.halfSize(), 50);
  EXPECT_EQ(session.capturedSquare(), QRect(70, 50, 100, 100));
  EXPECT_EQ(session.preview().size(), QSize(32, 32));
}

TEST(CaptureSession, ArrowsMoveThePointerByOnePixelAndStopAtTheEdge) {
  bool atTopLeft = false;
  CaptureSession session(coordinateScreen(240, 200), QPoint(1, 198), atTopLeft);
  struct Step {
    CaptureKey key;
    QPoint expected;
  };
  // Left and Down are each pressed once more at the edge. The pointer stays where it is, but the
  // effect still reports a move.
  const Step steps[] = {{CaptureKey::Left, {0, 198}}, {CaptureKey::Left, {0, 198}},  {CaptureKey::Down, {0, 199}},
                        {CaptureKey::Down, {0, 199}}, {CaptureKey::Right, {1, 199}}, {CaptureKey::Up, {1, 198}}};
  for (const Step& step : steps) {
    const CaptureSession::KeyEffect effect = session.pressKey(step.key);
    EXPECT_TRUE(effect.pointerMoved);
    EXPECT_EQ(effect.step, CaptureStep::Continue);
    EXPECT_EQ(session.pointer(), step.expected);
  }
  // Capture and Abandon are only reported to the caller. The session does not close itself, so it
  // can take further keys here.
  EXPECT_EQ(session.pressKey(CaptureKey::Capture).step, CaptureStep::Capture);
  EXPECT_EQ(session.pressKey(CaptureKey::Abandon).step, CaptureStep::Abandon);
  const CaptureSession::KeyEffect nothing = session.pressKey(CaptureKey::None);
  EXPECT_EQ(nothing.step, CaptureStep::Continue);
  EXPECT_FALSE(nothing.pointerMoved || nothing.frameChanged || nothing.windowMoved);
}

TEST(CaptureSession, HomeTogglesTheWindowCornerAndTheToggleOutlivesTheSession) {
  bool atTopLeft = false;
  // On the 800 x 600 screen this size gives 800 - 265 = 535 and 600 - 150 - 30 = 420 for the
  // bottom-right place.
  const QSize window(265, 150);
  {
    CaptureSession session(coordinateScreen(800, 600), QPoint(10, 10), atTopLeft);
    // Bottom-right, 30 pixels (450 twips) above the bottom edge.
    EXPECT_EQ(session.windowPosition(window), QPoint(535, 420));
    EXPECT_TRUE(session.pressKey(CaptureKey::ToggleCorner).windowMoved);
    EXPECT_EQ(session.windowPosition(window), QPoint(0, 0));
    session.pressKey(CaptureKey::ToggleCorner);
    EXPECT_EQ(session.windowPosition(window), QPoint(535, 420));
    // A third toggle leaves the window at the top left when the session ends, so the next one has
    // a state other than the initial one to pick up.
    session.pressKey(CaptureKey::ToggleCorner);
  }
  EXPECT_TRUE(atTopLeft);
  CaptureSession next(coordinateScreen(800, 600), QPoint(10, 10), atTopLeft);
  EXPECT_EQ(next.windowPosition(window), QPoint(0, 0));
}

}  // namespace
}  // namespace gw
