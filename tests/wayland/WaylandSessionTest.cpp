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
#include <optional>

#include "app/MainToolbar.h"
#include "app/TipTimer.h"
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

// The test pointer (wlroots' virtual pointer): a device that lives as long
// as this object, moved in the output's pixels.
class TestPointer {
 public:
  TestPointer() {
    const QString tool = qEnvironmentVariable("GLYPHWORK_VIRTUAL_POINTER");
    if (tool.isEmpty()) return;
    process_.start(tool, {QStringLiteral("1024"), QStringLiteral("768")});
    ready_ = answered("ready");
  }
  ~TestPointer() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  bool ready() const { return ready_; }
  bool moveTo(QPoint at) { return send(QStringLiteral("move %1 %2\n").arg(at.x()).arg(at.y())); }

 private:
  bool send(const QString& command) {
    process_.write(command.toLatin1());
    return answered("ok");
  }
  bool answered(const char* word) {
    QElapsedTimer timer;
    timer.start();
    while (!process_.canReadLine()) {
      if (timer.elapsed() > 10000 || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
    }
    return process_.readLine().trimmed() == word;
  }
  QProcess process_;
  bool ready_ = false;
};

// The stand-in main window, floated by the sway configuration and moved to
// `place` on the desktop.
struct PlacedWindow {
  explicit PlacedWindow(QPoint place) {
    widget.setWindowTitle(title);
    widget.resize(500, 100);
    widget.show();
    shown = waitFor([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }) &&
            swayMoves(title, place) && waitFor([&] { return swayRect(title).topLeft() == place; });
  }
  const QString title = QStringLiteral("Glyphwork test main window");
  QWidget widget;
  bool shown = false;
};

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
  const QPoint place(40, 600);
  PlacedWindow placed(place);
  ASSERT_TRUE(placed.shown);
  QWidget& mainWindow = placed.widget;
  const QString& title = placed.title;
  // With a pointer the frame starts where it is, natively too. The
  // desktop's picture shows the pointer: it is moved off the frame's
  // square after it has been seen.
  TestPointer pointer;
  const QPoint pointerAt(900, 100);
  const QPoint frameAt(700, 300);
  const bool withPointer = pointer.ready() && pointer.moveTo(pointerAt);

  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  QTemporaryDir folder;
  prompter.type(QStringLiteral("24")).chooseFile(folder.filePath(QStringLiteral("desktop.bmp")));

  // The frame starts at the pointer (natively the first place it is seen
  // at; in the middle without a pointer); the arrows move it by a pixel
  // each, without moving the pointer, then Enter takes it.
  const auto type = [](const QStringList& keys) {
    QStringList arguments;
    for (const QString& key : keys) arguments << QStringLiteral("-k") << key;
    QProcess::startDetached(QStringLiteral("wtype"), arguments);
  };
  bool typed = false;
  std::optional<QPoint> startedAt;
  std::optional<QPoint> movedTo;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CaptureWindow* window = shownCaptureWindow();
    if (typed || !window) return;
    typed = true;
    if (withPointer) {
      waitFor([&] { return window->session().pointer() == pointerAt; }, 5000);
      startedAt = window->session().pointer();
      if (!pointer.moveTo(frameAt) || !waitFor([&] { return window->session().pointer() == frameAt; })) return;
    }
    const QPoint before = window->session().pointer();
    type({QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Right")});
    if (waitFor([&] { return window->session().pointer() == before + QPoint(2, 1); })) movedTo = before + QPoint(2, 1);
    type({QStringLiteral("Return")});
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
  EXPECT_TRUE(movedTo.has_value()) << "the arrow keys did not move the frame";
  if (withPointer) {
    EXPECT_EQ(startedAt, std::optional<QPoint>(pointerAt));
  }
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

TEST_F(WaylandSession, TheTipTitleReturnsWhenThePointerLeavesTheWindow) {
  TestPointer pointer;
  if (!pointer.ready()) GTEST_SKIP() << "no test pointer (virtual_pointer) in this session";
  const QPoint place(100, 100);
  PlacedWindow placed(place);
  ASSERT_TRUE(placed.shown);
  auto* toolbar = new MainToolbar(&placed.widget);
  toolbar->show();
  QWidget& window = placed.widget;
  TipTimer tips(*toolbar, TipWindow{[&](const QString& title) { window.setWindowTitle(title); }, {}});
  tips.start();

  const QRect button = toolbar->button(int(ToolbarButton::ExtractIcon))->geometry();
  ASSERT_TRUE(pointer.moveTo(place + toolbar->mapTo(&window, button.center())));
  EXPECT_TRUE(waitFor([&] { return window.windowTitle() == QStringLiteral("Extract icon"); }))
      << window.windowTitle().toStdString();
  ASSERT_TRUE(pointer.moveTo(QPoint(900, 600)));  // the bare desktop
  EXPECT_TRUE(waitFor([&] { return window.windowTitle() == QStringLiteral("Image Browser"); }))
      << window.windowTitle().toStdString();
}

TEST_F(WaylandSession, TheAboutBoxCountsTheColoursOf24Bits) {
  Desktop desktop;
  EXPECT_EQ(colorDepthLine(readSystemInfo(desktop)).toStdString(), "Color Depth  =  16,777,216 colors")
      << "the screen reports " << QGuiApplication::primaryScreen()->depth() << " bits";
}

}  // namespace
}  // namespace gw
