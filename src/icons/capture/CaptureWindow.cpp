/*
 * Shows the grab over the whole screen and turns key and mouse events into changes of session_.
 * Handlers that move the frame note its old place, change the session and let frameMoved repaint
 * both places and refresh the panel. The input grab is tried when the window is shown, retried
 * from paintEvent and given back in hideEvent. finished_ is set by whichever of finish and
 * closeEvent comes first, and later input no longer moves the frame or changes the captured image.
 */
#include "icons/capture/CaptureWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "icons/capture/CapturePanel.h"
#include "platform/DesktopSession.h"

namespace gw {

namespace {

// Turns a desktop position into one on the grab: on a screen that starts at (1920, 0), the pointer
// at (2000, 100) becomes (80, 100). A missing position stays missing, and the session then starts
// in the middle.
std::optional<QPoint> onScreen(std::optional<QPoint> desktopPosition, const QRect& screenGeometry) {
  if (!desktopPosition) return std::nullopt;
  return *desktopPosition - screenGeometry.topLeft();
}

}  // namespace

// grab_ is declared before session_, so it is ready when the session is built from it; keep that
// order. The session holds windowAtTopLeft by reference, so the caller's bool has to outlive this
// window.
CaptureWindow::CaptureWindow(const QImage& screenGrab, const QRect& screenGeometry, std::optional<QPoint> pointer,
                             bool& windowAtTopLeft, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      grab_(screenGrab.convertToFormat(QImage::Format_RGB32)),
      screenGeometry_(screenGeometry),
      session_(grab_, onScreen(pointer, screenGeometry), windowAtTopLeft) {
  setWindowTitle(QStringLiteral("Screen Capture"));
  setObjectName(QStringLiteral("Capture"));
  setModal(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held down, and the frame would stand
  // still.
  setMouseTracking(true);
  setCursor(Qt::BlankCursor);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(screenGeometry_);

  panel_ = new CapturePanel(this);
  panel_->setPreview(session_.preview());
  placePanel();
}

void CaptureWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowState(windowState() | Qt::WindowFullScreen);
  activateWindow();
  setFocus();
  takeInput();
}

void CaptureWindow::takeInput() {
  // Every key and mouse event comes here, wherever the pointer is. Some
  // window systems refuse a grab until the window is on the screen, so this
  // runs again at the first paint. The offscreen platform has nothing to
  // grab, and Wayland refuses every grab.
  if (grabbing_ || grabAttempts_ >= kGrabAttempts || !isVisible()) return;
  if (QGuiApplication::platformName() == QLatin1String("offscreen") || isWaylandPlatform()) return;
  QWindow* handle = windowHandle();
  if (!handle) return;
  // Counted before the outcome is known: ten refusals end the retries, and a count above 0 tells
  // hideEvent that there may be a grab to release.
  ++grabAttempts_;
  const bool keys = handle->setKeyboardGrabEnabled(true);
  const bool mouse = handle->setMouseGrabEnabled(true);
  // One grab without the other counts as a failure, so the next attempt asks for both again.
  grabbing_ = keys && mouse;
}

void CaptureWindow::hideEvent(QHideEvent* event) {
  // The test is on the attempts and not on grabbing_, because a half-successful attempt leaves one
  // grab held while grabbing_ is false.
  if (QWindow* handle = windowHandle(); handle && grabAttempts_ > 0) {
    handle->setMouseGrabEnabled(false);
    handle->setKeyboardGrabEnabled(false);
  }
  grabbing_ = false;
  QDialog::hideEvent(event);
}

void CaptureWindow::closeEvent(QCloseEvent* event) {
  // Closed by the window manager: the same as Esc.
  if (!finished_) {
    finished_ = true;
    setResult(QDialog::Rejected);
  }
  QDialog::closeEvent(event);
}

void CaptureWindow::paintEvent(QPaintEvent* event) {
  // The zero timer puts the attempt off until the event loop runs again, after this paint has
  // returned.
  if (!grabbing_ && grabAttempts_ < kGrabAttempts) QTimer::singleShot(0, this, &CaptureWindow::takeInput);
  QPainter painter(this);
  const QRect dirty = event->rect();
  painter.drawImage(dirty, grab_, dirty);

  // The frame inverts the screen under its outline: four one-pixel strips
  // that do not overlap at the corners.
  const QRect frame = session_.frameRect();
  const QRect strips[] = {
      QRect(frame.left(), frame.top(), frame.width(), 1),
      QRect(frame.left(), frame.bottom(), frame.width(), 1),
      QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2),
      QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2),
  };
  for (const QRect& strip : strips) {
    if (!strip.intersects(dirty)) continue;
    // The pixels come from the untouched grab and not from the window, so painting a strip twice
    // does not turn it back to normal.
    QImage inverted = grab_.copy(strip);
    inverted.invertPixels();
    painter.drawImage(strip.topLeft(), inverted);
  }
}

void CaptureWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  // Read before pressKey changes the session; frameMoved needs the old place to wipe the old
  // outline.
  const QRect oldFrame = session_.frameRect();
  const CaptureSession::KeyEffect effect = session_.pressKey(captureKeyFor(event->key(), event->modifiers()));
  // Wayland lets no client move the pointer: the frame moves alone there.
  if (effect.pointerMoved && !isWaylandPlatform()) QCursor::setPos(screenGeometry_.topLeft() + session_.pointer());
  if (effect.frameChanged) frameMoved(oldFrame);
  if (effect.windowMoved) placePanel();
  if (effect.step != CaptureStep::Continue) finish(effect.step);
}

// When the constructor got no pointer position, this is where the frame can first jump from the
// middle of the screen to the pointer.
void CaptureWindow::enterEvent(QEnterEvent* event) {
  event->accept();
  followPointer(event->position().toPoint());
}

void CaptureWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  followPointer(event->position().toPoint());
}

void CaptureWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // The frame moves to the click first, so the square taken is the one around the clicked point
  // even if no move event came before. Other buttons only move the frame.
  followPointer(event->position().toPoint());
  if (event->button() == Qt::LeftButton) finish(CaptureStep::Capture);
}

void CaptureWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  followPointer(event->position().toPoint());
}

// Qt reports the second press of a quick pair as a double click; it is handled as a press, and
// finish ignores a repeat.
void CaptureWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CaptureWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

// Keeps Tab from moving the focus; it then reaches keyPressEvent, where it maps to no command.
bool CaptureWindow::focusNextPrevChild(bool) { return false; }

void CaptureWindow::followPointer(QPoint windowPosition) {
  if (finished_) return;
  const QRect oldFrame = session_.frameRect();
  session_.movePointer(windowPosition);
  frameMoved(oldFrame);
}

void CaptureWindow::frameMoved(const QRect& oldFrame) {
  update(oldFrame);
  update(session_.frameRect());
  panel_->setPreview(session_.preview());
}

void CaptureWindow::placePanel() { panel_->move(session_.windowPosition(panel_->size())); }

void CaptureWindow::finish(CaptureStep step) {
  if (finished_) return;
  finished_ = true;
  if (step == CaptureStep::Capture) {
    // Taken before accept(), which ends exec() and lets the caller read the image.
    captured_ = session_.capturedImage();
    accept();
  } else {
    reject();
  }
}

}  // namespace gw
