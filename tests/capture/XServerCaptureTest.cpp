// The whole command on a real X server: the screen really read, the keys
// really typed (xdotool). Skipped on other platforms; run by hand with
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-noreset -screen 0 1280x1024x24" ./test_capture

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "CaptureTestScreens.h"
#include "icons/capture/CaptureWindow.h"
#include "icons/capture/ScreenCaptureCommand.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// A frameless window over the top-left of the screen showing the
// coordinate picture.
class CoordinateWindow : public QWidget {
 public:
  // Without a frame the picture begins at the window's own corner, so at position 0,0 picture
  // coordinates equal screen coordinates.
  CoordinateWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, test::coordinateScreen(width(), height()));
  }
};

// Mapping and painting go back and forth with the server, so one pass over the events may come too
// early. Fifty rounds with a 10 ms sleep wait at least half a second.
void letTheServerCatchUp() {
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

TEST(XServerCapture, ReadsTheScreenAndFollowsRealKeys) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X server and xdotool";

  CoordinateWindow screen;
  screen.setGeometry(0, 0, 1000, 800);
  screen.show();
  letTheServerCatchUp();
  QWidget mainWindow;
  // Lies over the coordinate picture but clear of the captured square around 302,200.
  mainWindow.setGeometry(600, 500, 200, 100);
  mainWindow.show();

  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  QTemporaryDir folder;
  // The answers are queued beforehand because the command does not return until the capture is
  // over.
  prompter.type(QStringLiteral("24")).chooseFile(folder.filePath(QStringLiteral("real.bmp")));
  QCursor::setPos(300, 200);

  // The timer fires from the event loop that runs inside the command. It looks for a visible
  // capture window every 20 ms and stops at the first one, so the keys are sent only once.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<CaptureWindow*>(widget); window && window->isVisible()) {
        poll.stop();
        QTimer::singleShot(300, [] {
          QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Right"),
                                                        QStringLiteral("Right"), QStringLiteral("Return")});
        });
      }
  });
  poll.start(20);
  ScreenCaptureCommand::run(context, &mainWindow);

  const QImage saved(folder.filePath(QStringLiteral("real.bmp")));
  ASSERT_EQ(saved.size(), QSize(32, 32));
  // Two Right keys move the pointer from 300 to 302. The 32 x 32 square reaches 16 pixels left and
  // up and 15 right and down, so it covers columns 286 to 317 and rows 184 to 215.
  EXPECT_EQ(saved.pixel(0, 0), test::coordinatePixel(302 - 16, 200 - 16));
  EXPECT_EQ(saved.pixel(31, 31), test::coordinatePixel(302 + 15, 200 + 15));
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_TRUE(values.albumNeedsRefresh);
}

}  // namespace
}  // namespace gw
