// The screen capture and the about box's colour count in a real Wayland
// session: a headless sway with a solid background, the desktop portal
// serving Screenshot, keys typed through the virtual keyboard (wtype).
// Started by wayland_session.sh, natively (QT_QPA_PLATFORM=wayland) and
// through XWayland (xcb); anywhere else every test skips.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "icons/capture/CaptureWindow.h"
#include "icons/capture/ScreenCaptureCommand.h"
#include "platform/SystemInfo.h"
#include "ScriptedPrompter.h"
#include "viewers/about/AboutReport.h"

namespace gw {
namespace {

// The sway configuration's "output * bg #336699 solid_color".
const QRgb kBackground = qRgb(0x33, 0x66, 0x99);

class WaylandSession : public testing::Test {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("GLYPHWORK_WAYLAND_SESSION"))
      GTEST_SKIP() << "runs inside tests/wayland/wayland_session.sh only";
  }
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

CaptureWindow* shownCaptureWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<CaptureWindow*>(widget);
        window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
      return window;
  return nullptr;
}

// Where sway shows the window of that title (its tree's rect), or an empty
// rect when it shows none.
QRect findRect(const QJsonObject& node, const QString& title) {
  if (node.value(QStringLiteral("name")).toString() == title) {
    const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
  }
  for (const char* children : {"nodes", "floating_nodes"})
    for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
      if (const QRect found = findRect(child.toObject(), title); !found.isEmpty()) return found;
  return QRect();
}

QRect swayRect(const QString& title) {
  QProcess sway;
  sway.start(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
  if (!sway.waitForFinished(10000)) return QRect();
  return findRect(QJsonDocument::fromJson(sway.readAllStandardOutput()).object(), title);
}

bool swayMoves(const QString& title, QPoint to) {
  const QString command = QStringLiteral("[title=\"^%1$\"] move position %2 %3").arg(title).arg(to.x()).arg(to.y());
  return QProcess::execute(QStringLiteral("swaymsg"), {command}) == 0;
}

std::string colourOf(QRgb pixel) {
  return QStringLiteral("(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)).toStdString();
}

TEST_F(WaylandSession, TheCompositorShowsItsBackground) {
  // grim reads the compositor directly: the colour every capture is held to.
  const QImage grim(qEnvironmentVariable("GLYPHWORK_GRIM_PICTURE"));
  ASSERT_FALSE(grim.isNull());
  EXPECT_EQ(colourOf(grim.pixel(grim.width() / 2, grim.height() / 2)), colourOf(kBackground));
}

TEST_F(WaylandSession, ScreenCaptureSavesTheDesktopsColours) {
  // The stand-in main window floats (the sway configuration says so); it is
  // moved away from the frame, and stays there through the capture.
  const QString title = QStringLiteral("Glyphwork test main window");
  QWidget mainWindow;
  mainWindow.setWindowTitle(title);
  mainWindow.resize(200, 100);
  mainWindow.show();
  ASSERT_TRUE(waitFor([&] { return mainWindow.windowHandle() && mainWindow.windowHandle()->isExposed(); }));
  const QPoint place(40, 600);
  ASSERT_TRUE(swayMoves(title, place));
  ASSERT_TRUE(waitFor([&] { return swayRect(title).topLeft() == place; }));

  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  QTemporaryDir folder;
  prompter.type(QStringLiteral("24")).chooseFile(folder.filePath(QStringLiteral("desktop.bmp")));

  // The frame starts in the middle (natively) or at the pointer (XWayland);
  // the arrows move it a little, then Enter takes it.
  bool typed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (typed || !shownCaptureWindow()) return;
    typed = true;
    QProcess::startDetached(QStringLiteral("wtype"),
                            {QStringLiteral("-k"), QStringLiteral("Down"), QStringLiteral("-k"),
                             QStringLiteral("Right"), QStringLiteral("-k"), QStringLiteral("Return")});
  });
  poll.start(20);
  // Esc after a while ends a capture that never saw the keys.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (CaptureWindow* window = shownCaptureWindow()) window->reject();
  });
  giveUp.start(20000);

  ScreenCaptureCommand::run(context, &mainWindow);

  EXPECT_TRUE(typed) << "the capture window never appeared";
  ASSERT_FALSE(prompter.calls().empty());
  ASSERT_EQ(prompter.calls()[0].title.toStdString(), "COLOR DEPTH") << prompter.calls()[0].text.toStdString();
  const QImage saved(folder.filePath(QStringLiteral("desktop.bmp")));
  ASSERT_EQ(saved.size(), QSize(32, 32));
  for (const QPoint at : {QPoint(0, 0), QPoint(31, 0), QPoint(16, 16), QPoint(0, 31), QPoint(31, 31)})
    EXPECT_EQ(colourOf(saved.pixel(at)), colourOf(kBackground)) << at.x() << "," << at.y();
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_TRUE(values.albumNeedsRefresh);
  EXPECT_EQ(swayRect(title).topLeft(), place) << "the main window was placed anew";
}

TEST_F(WaylandSession, TheAboutBoxCountsTheColoursOf24Bits) {
  Desktop desktop;
  EXPECT_EQ(colorDepthLine(readSystemInfo(desktop)).toStdString(), "Color Depth  =  16,777,216 colors")
      << "the screen reports " << QGuiApplication::primaryScreen()->depth() << " bits";
}

}  // namespace
}  // namespace gw
