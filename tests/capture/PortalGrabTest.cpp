// The screen from the desktop portal, as a Wayland session hands it out:
// the request path, the answers, where the screen lies in the picture of
// the desktop, a portal of the test's own standing in for the real one, and
// what the capture command does with the main window in such a session.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "TestEnvironment.h"
#include "icons/capture/CaptureWindow.h"
#include "icons/capture/DesktopScreenshotPortal.h"
#include "icons/capture/PortalCrop.h"
#include "icons/capture/ScreenCaptureCommand.h"
#include "icons/capture/ScreenGrab.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// The two colours differ in every channel, so a crop that takes in the wrong half of the desktop
// fails at its first wrong pixel.
const QRgb kLeft = qRgb(200, 40, 40);
const QRgb kBackground = qRgb(51, 102, 153);

// A desktop of two screens side by side, each width x height logical
// pixels, at `ratio` device pixels each: the left one red, the right one
// the background colour.
QString twoScreenDesktop(const QTemporaryDir& folder, int width, int height, int ratio) {
  // Both sizes are in device pixels: 120 x 80 at ratio 2 gives a picture of 480 x 160, of which
  // columns 0 to 239 are red.
  QImage desktop(2 * width * ratio, height * ratio, QImage::Format_RGB32);
  desktop.fill(kBackground);
  for (int y = 0; y < desktop.height(); ++y)
    for (int x = 0; x < width * ratio; ++x) desktop.setPixel(x, y, kLeft);
  const QString path = folder.filePath(QStringLiteral("desktop.png"));
  // PNG keeps the colours exact, which the pixel comparisons need. Each call writes the same
  // desktop.png, so a picture has to be read before the next call with the same folder replaces
  // it.
  desktop.save(path);
  return path;
}

// Compares red, green and blue and masks the alpha byte off, so the image format does not matter.
// An image without pixels passes, so a caller that cares has to check the size first.
bool isAll(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
  return true;
}

// Gives the same prepared answer each time and counts the requests, so a test can tell whether the
// portal was asked at all and not only what came of it.
class AnsweringPortal : public ScreenshotPortal {
 public:
  explicit AnsweringPortal(PortalScreenshot answer) : answer_(std::move(answer)) {}
  PortalScreenshot takeScreenshot() override {
    ++calls;
    return answer_;
  }
  int calls = 0;

 private:
  PortalScreenshot answer_;
};

TEST(DesktopScreenshotPortal, RequestPathAndAnswers) {
  // The bus name loses its leading colon and its dot becomes an underscore, because an object path
  // allows neither: ":1.31" turns into "1_31". The token follows as the last element.
  EXPECT_EQ(portalRequestPath(QStringLiteral(":1.31"), QStringLiteral("glyphwork1")),
            QStringLiteral("/org/freedesktop/portal/desktop/request/1_31/glyphwork1"));

  struct Case {
    unsigned code;
    const char* uri;
    PortalScreenshot::Outcome outcome;
    const char* path;
  };
  // Code 0 counts as taken only with a file URI, whose escapes are decoded ("a%20b" becomes "a
  // b"). Code 1 is the user's cancel. Any other code is a failure, even when a usable URI comes
  // with it, as the row with code 7 shows.
  const Case cases[] = {
      {0, "file:///tmp/out.png", PortalScreenshot::Outcome::Taken, "/tmp/out.png"},
      {0, "file:///home/a%20b/Screenshot.png", PortalScreenshot::Outcome::Taken, "/home/a b/Screenshot.png"},
      {0, "https://example.org/out.png", PortalScreenshot::Outcome::Failed, ""},
      {0, "", PortalScreenshot::Outcome::Failed, ""},
      {1, "", PortalScreenshot::Outcome::Cancelled, ""},
      {2, "", PortalScreenshot::Outcome::Failed, ""},
      {7, "file:///tmp/out.png", PortalScreenshot::Outcome::Failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.uri);
    const PortalScreenshot answer = portalOutcome(c.code, QString::fromUtf8(c.uri));
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_EQ(answer.path, QString::fromUtf8(c.path));
  }
}

TEST(PortalCrop, TheScreenInThePictureOfTheDesktop) {
  struct Case {
    const char* name;
    QRect screen;
    QRect desktop;
    double ratio;
    QSize picture;
    QRect crop;
  };
  // The screen is first moved by the desktop's top-left corner, then scaled to the picture. A
  // desktop starting at -800 puts a screen at 0 on column 800; at ratio 1.5, column 1000 becomes
  // 1500. If the picture is only as large as the logical desktop, the scale is 1 whatever the
  // ratio says. The result is clipped to the picture, so 768 rows become 700 in a picture cut
  // short.
  const Case cases[] = {
      {"one screen", QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), 1, QSize(1024, 768), QRect(0, 0, 1024, 768)},
      {"one screen at ratio 2", QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), 2, QSize(2048, 1536),
       QRect(0, 0, 2048, 1536)},
      {"right of two", QRect(1920, 0, 1280, 1024), QRect(0, 0, 3200, 1080), 1, QSize(3200, 1080),
       QRect(1920, 0, 1280, 1024)},
      {"right of two at ratio 1.5", QRect(1000, 0, 1000, 600), QRect(0, 0, 2000, 600), 1.5, QSize(3000, 900),
       QRect(1500, 0, 1500, 900)},
      {"desktop left of zero", QRect(0, 0, 800, 600), QRect(-800, 0, 1600, 600), 1, QSize(1600, 600),
       QRect(800, 0, 800, 600)},
      {"picture in logical pixels", QRect(1000, 0, 1000, 600), QRect(0, 0, 2000, 600), 2, QSize(2000, 600),
       QRect(1000, 0, 1000, 600)},
      {"picture cut short", QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), 1, QSize(1024, 700),
       QRect(0, 0, 1024, 700)},
      {"screen outside the picture", QRect(3000, 0, 800, 600), QRect(0, 0, 2000, 600), 1, QSize(2000, 600), QRect()},
      {"no picture", QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), 1, QSize(), QRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect crop = portalCrop(c.screen, c.desktop, c.ratio, c.picture);
    // A null rectangle in the table means that there is nothing to crop. Any empty result is
    // accepted for it, since comparing with QRect() would also demand particular coordinates.
    if (c.crop.isNull())
      EXPECT_TRUE(crop.isEmpty()) << crop.x() << "," << crop.y() << " " << crop.width() << "x" << crop.height();
    else
      EXPECT_EQ(crop, c.crop);
  }
}

TEST(PortalGrab, TheRightScreenOfTheDesktopInLogicalPixels) {
  QTemporaryDir folder;
  // Both ratios have to give the same grab. At ratio 2 the right screen covers 240 x 160 device
  // pixels of the file and still comes back as 120 x 80.
  for (const int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    const PortalScreenshot taken{PortalScreenshot::Outcome::Taken, twoScreenDesktop(folder, 120, 80, ratio), {}};
    const ScreenGrab grab = grabFromPortal(taken, QRect(120, 0, 120, 80), QRect(0, 0, 240, 80), ratio);
    EXPECT_EQ(grab.failure, GrabFailure::None);
    // This has to stop the test on a wrong size, because isAll would accept an empty image.
    ASSERT_EQ(grab.image.size(), QSize(120, 80));
    EXPECT_EQ(grab.geometry, QRect(120, 0, 120, 80));
    EXPECT_TRUE(isAll(grab.image, kBackground));
    // The same picture with the other screen's rectangle gives the other colour, so it is the
    // rectangle that selects the part.
    EXPECT_TRUE(isAll(grabFromPortal(taken, QRect(0, 0, 120, 80), QRect(0, 0, 240, 80), ratio).image, kLeft));
  }
}

TEST(PortalGrab, EveryFailureIsAFailureWithItsOwnMessage) {
  QTemporaryDir folder;
  const QString notAPicture = folder.filePath(QStringLiteral("out.png"));
  QFile file(notAPicture);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  // Closing flushes the text to disk before grabFromPortal tries to read it as a picture.
  file.close();

  struct Case {
    PortalScreenshot answer;
    GrabFailure failure;
  };
  // The order matters: the messages are collected in this order, and the check after the loop
  // looks up the second one by its index. The last two rows differ in that one file exists but
  // holds no picture, while the other is not there.
  const Case cases[] = {
      {{PortalScreenshot::Outcome::Cancelled, {}, {}}, GrabFailure::PortalCancelled},
      {{PortalScreenshot::Outcome::Failed, {}, QStringLiteral("the desktop portal did not answer")},
       GrabFailure::PortalFailed},
      {{PortalScreenshot::Outcome::Taken, notAPicture, {}}, GrabFailure::PictureUnreadable},
      {{PortalScreenshot::Outcome::Taken, folder.filePath(QStringLiteral("gone.png")), {}},
       GrabFailure::PictureUnreadable},
  };
  QStringList messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    const ScreenGrab grab = grabFromPortal(c.answer, QRect(0, 0, 64, 48), QRect(0, 0, 64, 48), 1);
    EXPECT_FALSE(isUsableGrab(grab.image));
    EXPECT_EQ(grab.failure, c.failure);
    const QString message = ScreenCaptureCommand::cannotGrabMessage(grab);
    // No hint of an X11 session where XWayland reads black.
    EXPECT_FALSE(message.contains(QStringLiteral("X11"))) << message.toStdString();
    messages << message;
  }
  // The detail that came with the failed answer has to reach the user's message.
  EXPECT_TRUE(messages[1].contains(QStringLiteral("did not answer")));
  // No answer in the table leads to this failure, so its message is asked for directly.
  EXPECT_TRUE(grabFailureMessage(GrabFailure::PortalUnavailable, QString()).contains(QStringLiteral("portal")));
}

TEST(PortalGrab, AWaylandSessionAsksThePortalAndAnX11SessionDoesNot) {
  QTemporaryDir folder;
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect geometry = screen->geometry();
  QImage desktop(geometry.size(), QImage::Format_RGB32);
  desktop.fill(kBackground);
  const QString path = folder.filePath(QStringLiteral("whole.png"));
  ASSERT_TRUE(desktop.save(path));

  AnsweringPortal portal({PortalScreenshot::Outcome::Taken, path, {}});
  // The session kind is passed in as a flag, so both branches can be tested under whatever
  // platform runs the tests.
  const ScreenGrab fromPortal = grabScreen(screen, true, portal);
  EXPECT_EQ(portal.calls, 1);
  EXPECT_TRUE(isAll(fromPortal.image, kBackground));

  AnsweringPortal unused({PortalScreenshot::Outcome::Failed, {}, {}});
  // The grab itself is ignored, since what it reads depends on the platform; the check is that the
  // portal was not called.
  grabScreen(screen, false, unused);
  EXPECT_EQ(unused.calls, 0);
}

TEST(ScreenGrab, AllBlackIsOnlyEveryPixelBlack) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::black);
  EXPECT_TRUE(isAllBlack(image));
  // The smallest possible step away from black, in the very last pixel: a check with a tolerance,
  // or one that samples or stops early, would miss it.
  image.setPixel(39, 29, qRgb(0, 0, 1));
  EXPECT_FALSE(isAllBlack(image));
}

// Sets or clears WAYLAND_DISPLAY and XDG_SESSION_TYPE while it lives.
class SessionVariables {
 public:
  // The old values are saved in the initialiser list, before the body changes anything. For
  // Wayland only the display is set and the session type stays as it was; for X11 both variables
  // are changed so that neither points to Wayland.
  explicit SessionVariables(bool wayland) : display_(qgetenv("WAYLAND_DISPLAY")), type_(qgetenv("XDG_SESSION_TYPE")) {
    if (wayland) {
      qputenv("WAYLAND_DISPLAY", "wayland-test");
    } else {
      qunsetenv("WAYLAND_DISPLAY");
      qputenv("XDG_SESSION_TYPE", "x11");
    }
  }
  ~SessionVariables() {
    restore("WAYLAND_DISPLAY", display_);
    restore("XDG_SESSION_TYPE", type_);
  }

 private:
  static void restore(const char* name, const QByteArray& value) {
    // qgetenv returns a null array for a variable that was not set. Such a variable is removed
    // again rather than left behind empty.
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  QByteArray display_;
  QByteArray type_;
};

TEST(ScreenCaptureCommand, TheMainWindowStaysMappedInAWaylandSessionOnly) {
  for (const bool wayland : {false, true}) {
    SCOPED_TRACE(wayland ? "Wayland" : "X11");
    // Lives until the end of the loop round, so the variables stay in force during the command and
    // are restored before the next round.
    SessionVariables session(wayland);
    ScriptedPrompter prompter;
    Desktop desktop;
    SharedValues values;
    AppContext context{prompter, desktop, values};
    QWidget mainWindow;
    mainWindow.show();
    bool visibleWhileRead = false;
    // Stands in for the reading of the screen and notes whether the main window is visible at that
    // moment. Reporting a cancel ends the command with a message, so no capture has to be
    // operated.
    auto cancelled = [&](QScreen*) {
      visibleWhileRead = mainWindow.isVisible();
      return ScreenGrab{QImage(), QRect(0, 0, 64, 48), GrabFailure::PortalCancelled, QString()};
    };
    ScreenCaptureCommand::run(context, &mainWindow, cancelled);
    // On X11 the window is hidden while the screen is read, on Wayland it stays; after the command
    // it is visible in both.
    EXPECT_EQ(visibleWhileRead, wayland);
    EXPECT_TRUE(mainWindow.isVisible());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.lastCall().text, grabFailureMessage(GrabFailure::PortalCancelled, QString()));
  }
}

TEST(CaptureWindow, WithoutAPointerPositionTheFrameStartsAtTheFirstOneSeen) {
  QImage screen(200, 160, QImage::Format_RGB32);
  screen.fill(kBackground);
  bool atTopLeft = false;
  CaptureWindow window(screen, QRect(0, 0, 200, 160), std::nullopt, atTopLeft);
  // With no position given, the pointer starts in the middle: 200 / 2 and 160 / 2.
  EXPECT_EQ(window.session().pointer(), QPoint(100, 80));
  QEnterEvent enter(QPointF(40, 30), QPointF(40, 30), QPointF(40, 30));
  // sendEvent delivers the event before it returns, so the new position can be checked at once.
  // The window's geometry starts at 0,0, so window and screen positions agree.
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_EQ(window.session().pointer(), QPoint(40, 30));
}

}  // namespace
}  // namespace gw
