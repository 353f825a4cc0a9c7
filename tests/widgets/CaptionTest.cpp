// The gradient title bar: its strips, the bar following its window's title
// and activation, its buttons and the drag that moves its window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/CaptionBar.h"
#include "widgets/CaptionGradient.h"
#include "widgets/WindowDecoration.h"

namespace gw {
namespace {

TEST(CaptionGradient, StripsFadeFromTheFullColourToAHundredAndTwentyEighth) {
  const std::vector<CaptionStrip> strips = captionStrips(QColor(255, 128, 64), 0, 512, 0, 18);
  // Stops the test on a wrong count, since the checks below index the strips.
  ASSERT_EQ(strips.size(), 128u);
  EXPECT_EQ(strips.front().color, QColor(255, 128, 64));
  // The blue of 0.5 becomes 0 because an exact half goes to the even neighbour.
  EXPECT_EQ(strips.back().color, QColor(2, 1, 0));  // 255/128, 128/128, 64/128 rounded
  for (size_t i = 1; i < strips.size(); ++i) {
    EXPECT_LE(strips[i].color.red(), strips[i - 1].color.red());
    // Each strip starts where the last one still covers: no gaps.
    EXPECT_LE(strips[i].area.left(), strips[i - 1].area.right() + 1);
  }
  EXPECT_EQ(strips.front().area, QRect(0, 0, 6, 18));  // 512/128 wide + 2 of overlap
  // The last strip starts at 127 * 4 = 508 and is 6 wide, so its overlap runs 2 pixels past the
  // 512 of the bar.
  EXPECT_EQ(strips.back().area.right() + 1, 514);
}

TEST(CaptionGradient, NavyCaptionGivesBluesFrom128DownTo1) {
  const std::vector<CaptionStrip> strips = captionStrips(QColor(0, 0, 128), 10, 300, 0, 18);
  for (int i = 0; i < kCaptionStrips; ++i) {
    // With 128 as the full blue, strip i has 128 * (128 - i) / 128, a whole number, so no rounding
    // takes part and the last strip gets 1.
    EXPECT_EQ(strips[size_t(i)].color, QColor(0, 0, 128 - i)) << i;
  }
  EXPECT_EQ(strips.front().area.left(), 10);
}

TEST(CaptionGradient, HalvesRoundToEven) {
  // Strip 64 of 128 has half the full colour.
  EXPECT_EQ(captionStripColor(QColor(1, 3, 0), 64), QColor(0, 2, 0));  // 0.5 -> 0, 1.5 -> 2
}

// The bar in a small window whose palette has different colours for active and inactive windows,
// so that a painted pixel tells which group the bar used.
class CaptionBarTest : public testing::Test {
 protected:
  CaptionBarTest() {
    auto* layout = new QVBoxLayout(&window);
    bar = new CaptionBar(&window, QStringLiteral("Image Browser"));
    // The layout makes the bar a child of the window, which deletes it; the fixture keeps a plain
    // pointer.
    layout->addWidget(bar);
    window.resize(300, 60);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(128, 128, 128));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(192, 192, 192));
    window.setPalette(palette);
  }

  // Grabbing paints the bar afresh into a picture. Column 1 lies in the first strip, which has the
  // caption colour undiluted.
  QColor leftPixel() const { return bar->grab().toImage().pixelColor(1, bar->height() - 1); }

  // Shows the window and activates it; false where the platform gives no
  // window activation.
  bool showActive() {
    window.show();
    window.activateWindow();
    // Activation reaches the window as an event, so it has to be processed before the bar is
    // asked.
    QApplication::processEvents();
    return bar->paintsActive();
  }
  // Another window becomes the active one.
  static void activate(QWidget& other) {
    other.show();
    other.activateWindow();
    QApplication::processEvents();
  }

  QWidget window;
  CaptionBar* bar = nullptr;
};

TEST_F(CaptionBarTest, TitleIsTheWindowTitleBothWays) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Image Browser"));
  window.setWindowTitle(QStringLiteral("Extract icon"));
  EXPECT_EQ(bar->title(), QStringLiteral("Extract icon"));
  bar->setTitle(QStringLiteral("Image Browser"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Image Browser"));
}

TEST_F(CaptionBarTest, PaintsTheActiveOrInactiveCaptionColour) {
  if (!showActive()) GTEST_SKIP() << "the platform gives no window activation";
  EXPECT_EQ(bar->captionColor(), QColor(0, 0, 128));
  // The colour the bar reports and the one it really paints are checked separately.
  EXPECT_EQ(leftPixel(), QColor(0, 0, 128));

  QWidget other;
  activate(other);
  // Without a real loss of activation the colours below would prove nothing.
  ASSERT_FALSE(bar->paintsActive());
  EXPECT_EQ(bar->captionColor(), QColor(128, 128, 128));
  EXPECT_EQ(bar->captionTextColor(), QColor(192, 192, 192));
  EXPECT_EQ(leftPixel(), QColor(128, 128, 128));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Image Browser"));  // the system title keeps the text
}

TEST_F(CaptionBarTest, InactiveBarDiffersWhenThePaletteGivesInactiveWindowsTheActiveHighlight) {
  // Fusion's palette has the same highlight in both groups; the bar of an
  // inactive window then takes the disabled grey instead of looking active.
  QPalette palette = window.palette();
  // Active and inactive are made equal and disabled different, so the grey expected below can only
  // come from the disabled group.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 128));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, QColor(224, 224, 224));
  window.setPalette(palette);
  if (!showActive()) GTEST_SKIP() << "the platform gives no window activation";
  // The active bar must keep its own colour; only the inactive one falls back to the grey.
  EXPECT_EQ(leftPixel(), QColor(0, 0, 128));

  QWidget other;
  activate(other);
  ASSERT_FALSE(bar->paintsActive());
  EXPECT_EQ(bar->captionColor(), QColor(145, 145, 145));
  EXPECT_EQ(bar->captionTextColor(), QColor(224, 224, 224));
  EXPECT_EQ(leftPixel(), QColor(145, 145, 145));
}

// Counts the bar's paints, to see that a change of activation repaints it.
class CountingCaptionBar : public CaptionBar {
 public:
  using CaptionBar::CaptionBar;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Counted before the base class draws the bar as usual.
    ++paints;
    CaptionBar::paintEvent(event);
  }
};

TEST(CaptionBarRepaint, ActivationChangesRepaintTheBarWhateverThePalette) {
  // The application's palette: its active and inactive groups may be equal,
  // so Qt itself would not repaint the window's children.
  const auto settle = [] {
    // Handling one event may post others, such as an activation that asks for a repaint, so
    // several rounds are run.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new CountingCaptionBar(&window, QStringLiteral("Image Editor"));
  layout->addWidget(bar);
  window.resize(300, 60);
  window.show();
  window.activateWindow();
  settle();
  if (!bar->paintsActive()) GTEST_SKIP() << "the platform gives no window activation";

  // Taken after the events have settled, so the paints of the first showing are not counted as a
  // reaction to the change.
  const int active = bar->paints;
  QWidget other;
  other.setGeometry(400, 300, 100, 50);  // beside the window, not over it
  other.show();
  other.activateWindow();
  settle();
  ASSERT_FALSE(bar->paintsActive());
  // Only an increase is asked for, as the number of paints for one change is not fixed.
  EXPECT_GT(bar->paints, active);

  const int inactive = bar->paints;
  window.activateWindow();
  settle();
  ASSERT_TRUE(bar->paintsActive());
  EXPECT_GT(bar->paints, inactive);
}

// A window's flags with the buttons its bar must then have; the name labels the case in the test's
// name and in messages.
struct FlagsCase {
  const char* name;
  Qt::WindowFlags flags;
  bool minimize;
  bool close;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// structure's raw bytes.
void PrintTo(const FlagsCase& c, std::ostream* out) { *out << c.name; }

class CaptionButtons : public testing::TestWithParam<FlagsCase> {};

TEST_P(CaptionButtons, TheBarCarriesTheButtonsTheWindowAsksForAndTheWindowNoSystemFrame) {
  const FlagsCase& c = GetParam();
  QWidget window(nullptr, c.flags);
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new CaptionBar(&window, QStringLiteral("Image Editor"));
  layout->addWidget(bar);
  // None of the cases passes this flag, so it comes from putting the bar into the window.
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // A button the window does not ask for is a null pointer, not a hidden button.
  EXPECT_EQ(bar->minimizeButton() != nullptr, c.minimize);
  EXPECT_EQ(bar->closeButton() != nullptr, c.close);
  window.resize(300, 60);
  window.show();
  // The layout places the buttons while the window is shown, so their geometry is read only after
  // this.
  QApplication::processEvents();
  // A rectangle's right() is its last column inside, so width() - 3 leaves two columns free at the
  // bar's end.
  if (c.close) {
    // The buttons sit at the right end of the bar, the close button last.
    EXPECT_EQ(bar->closeButton()->geometry().right(), bar->width() - 3);
    bar->closeButton()->click();
    EXPECT_FALSE(window.isVisible());
  }
}

// The dialog has no minimize flag and the last case neither button flag; each expectation follows
// from the button flags alone.
const FlagsCase kFlagsCases[] = {
    {"MainWindow",
     Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
     true, true},
    {"Dialog", Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, false, true},
    {"TitleOnly", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, false, false},
};

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, CaptionButtons, testing::ValuesIn(kFlagsCases),
                         [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

TEST(CaptionDrag, WithoutAWindowManagerTheBarMovesTheWindowItself) {
  // The offscreen platform has no window manager to move windows.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new CaptionBar(&window, QStringLiteral("Scanner Input"));
  layout->addWidget(bar);
  window.setGeometry(100, 100, 300, 80);
  window.show();
  QApplication::processEvents();
  // Read after showing, so that the drag is measured from where the window really is.
  const QPoint start = window.pos();
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // In Qt a move names no button as its cause; the buttons held down are passed separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local position is worked out at each sending because the bar moves with its window.
    // After the first move by (30, 10), the second one's point is at (60, 35) in the bar, not at
    // (90, 45).
    QMouseEvent event(type, QPointF(bar->mapFromGlobal(at)), QPointF(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &event);
  };
  const QPoint grip = bar->mapToGlobal(QPoint(20, 5));
  send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
  // Both moves are given from the point of the press: the window must end at (70, 40) from its
  // start, not at the sum (100, 50).
  send(QEvent::MouseMove, grip + QPoint(30, 10), Qt::LeftButton);
  send(QEvent::MouseMove, grip + QPoint(70, 40), Qt::LeftButton);
  // Released where the last move ended, so the release itself adds no distance.
  send(QEvent::MouseButtonRelease, grip + QPoint(70, 40), Qt::NoButton);
  EXPECT_EQ(window.pos(), start + QPoint(70, 40));
  send(QEvent::MouseMove, grip + QPoint(200, 200), Qt::NoButton);
  EXPECT_EQ(window.pos(), start + QPoint(70, 40));  // released: no longer follows
}

TEST(WindowFrame, ATitleBarOfTheWindowManagersIsAFrameThickerAtTheTop) {
  // No margins at all mean no frame, and so no title bar.
  EXPECT_FALSE(WindowDecoration::hasSystemTitleBar(QMargins()));
  EXPECT_FALSE(WindowDecoration::hasSystemTitleBar(QMargins(4, 4, 4, 4)));  // borders only
  EXPECT_TRUE(WindowDecoration::hasSystemTitleBar(QMargins(1, 20, 1, 1)));  // openbox
  // Margins are left, top, right, bottom. A bottom border thicker than the sides does not matter
  // while the top is thicker still.
  EXPECT_TRUE(WindowDecoration::hasSystemTitleBar(QMargins(4, 26, 4, 6)));
}

}  // namespace
}  // namespace gw
