#include "icons/capture/ScreenCaptureCommand.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include "icons/ColorDepthPrompt.h"
#include "icons/capture/CaptureWindow.h"
#include "icons/capture/ScreenGrab.h"
#include "imaging/ImagingComponent.h"
#include "platform/DesktopSession.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("CAPTURE");
const QString kRoutine = QStringLiteral("Form_QueryUnload");

// Lets the window system take the hidden main window off the screen before
// the screen is read.
void waitForScreenToSettle(Desktop& desktop) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 250) {
    desktop.letEventsRun();
    QThread::msleep(10);
  }
}

// Outside a Wayland session the main window steps aside while the screen
// is read, as it always did. In a Wayland session a window that is hidden
// and shown again is placed anew by the compositor, and its dialogs lose
// their parent: it stays where it is, and the desktop's own picture shows it.
bool hidesMainWindow(const QWidget* mainWindow) { return mainWindow && !isWaylandSession(); }

void showAgain(QWidget* mainWindow) {
  if (!mainWindow) return;
  if (!mainWindow->isVisible()) mainWindow->show();
  mainWindow->activateWindow();
}

}  // namespace

QString ScreenCaptureCommand::cannotGrabMessage(const ScreenGrab& grab) {
  return grabFailureMessage(grab.failure == GrabFailure::None ? GrabFailure::Unreadable : grab.failure, grab.detail);
}

void ScreenCaptureCommand::run(AppContext& context, QWidget* mainWindow) {
  run(context, mainWindow, [](QScreen* screen) { return grabScreen(screen); });
}

void ScreenCaptureCommand::run(AppContext& context, QWidget* mainWindow, const ScreenGrabber& grab) {
  context.values.albumNeedsRefresh = false;
  if (hidesMainWindow(mainWindow)) {
    mainWindow->hide();
    waitForScreenToSettle(context.desktop);
  }

  QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
  const ScreenGrab screenGrab = grab(screen);
  if (isUsableGrab(screenGrab.image)) {
    // A native Wayland client learns where the pointer is only when it
    // enters one of its windows: the capture window waits for that.
    const std::optional<QPoint> pointer = isWaylandPlatform() ? std::nullopt : std::optional<QPoint>(QCursor::pos());
    captureFromGrab(context, screenGrab.image, screenGrab.geometry, pointer, mainWindow);
    showAgain(mainWindow);
  } else {
    // The message belongs to the main window: it is back first.
    showAgain(mainWindow);
    context.desktop.beep();
    context.prompter.message(QStringLiteral("FYI"), cannotGrabMessage(screenGrab), MessageIcon::Warning, Buttons::Ok);
  }
}

void ScreenCaptureCommand::captureFromGrab(AppContext& context, const QImage& grab, const QRect& screenGeometry,
                                           std::optional<QPoint> pointer, QWidget* parent) {
  context.values.albumNeedsRefresh = false;
  QImage captured;
  {
    CaptureWindow window(grab, screenGeometry, pointer, context.values.captureWindowAtTopLeft, parent);
    if (window.exec() != QDialog::Accepted) return;
    captured = window.capturedImage();
  }
  // The overlay is gone before the prompts appear, so they are not hidden
  // behind it.
  saveCapture(context, captured);
}

void ScreenCaptureCommand::saveCapture(AppContext& context, const QImage& captured) {
  const int depth = GetColorDepth(context, 8);
  if (depth == 0) return;

  ImagingComponent picture;
  picture.fromImage(captured);
  const int size = CaptureSession::kPreviewSize;
  if (picture.bitmapSize() != QSize(size, size)) picture.resize(size, size);
  const QString bitmapPath = userWorkFile(QStringLiteral("glyphtmp.bmp"));
  if (const Status saved = picture.save(bitmapPath, format::WindowsBitmap, depth, 1); !saved) {
    // Without this capture's bitmap the save dialog would offer an older one.
    reportUnexpected(context.prompter, context.desktop, kModule, kRoutine, saved.failure());
    return;
  }
  if (const Status written = CaptureBMPtoICO(context, bitmapPath); !written)
    reportUnexpected(context.prompter, context.desktop, kModule, kRoutine, written.failure());
  context.values.albumNeedsRefresh = true;
}

}  // namespace gw
