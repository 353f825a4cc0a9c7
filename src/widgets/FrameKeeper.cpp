#include "widgets/FrameKeeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "widgets/FramePoll.h"
#include "widgets/WindowPlacement.h"

namespace gw {

namespace {

QString keeperName() { return QStringLiteral("gw-frame-keeper"); }

// How many times a window just shown is looked at until the window manager
// has framed it.
constexpr int kSettleLooks = 100;
// Moves made to bring a frame onto its place before giving in to a window
// manager that puts it elsewhere.
constexpr int kSettleMoves = 3;

// The inner area's top-left on the desktop (a top-level widget's geometry
// follows both the program's moves and the platform's).
QPoint innerPosition(const QWidget& window) { return window.geometry().topLeft(); }

// Moves the window by its inner area. A window moved this way (never by
// its frame) is created asking the window manager to keep the inner area
// where it is put, so the move means the same before and after framing.
void moveInner(QWidget& window, QPoint inner) {
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  window.setGeometry(QRect(inner, window.size()));
}

}  // namespace

QMargins knownFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

FrameKeeper::FrameKeeper(QWidget& window) : QObject(&window), window_(&window) {
  setObjectName(keeperName());
  FramePoll::of(window).watch(
      *this, [this] { settle(); }, [this] { return pending_; });
  window.installEventFilter(this);
}

FrameKeeper& FrameKeeper::of(QWidget& window) {
  auto* keeper = window.findChild<FrameKeeper*>(keeperName(), Qt::FindDirectChildrenOnly);
  return keeper ? *keeper : *new FrameKeeper(window);
}

const FrameKeeper* FrameKeeper::find(const QWidget& window) {
  return window.findChild<FrameKeeper*>(keeperName(), Qt::FindDirectChildrenOnly);
}

void FrameKeeper::keepAt(QPoint frameTopLeft) {
  place_ = frameTopLeft;
  pending_ = true;
  looks_ = 0;
  moves_ = 0;
  moveTo(innerPositionFor(frameTopLeft, knownFrame(*window_)));
  FramePoll::of(*window_).wake();
}

QPoint FrameKeeper::framePosition() const {
  if (pending_ || !window_->isVisible()) return place_;
  return framePositionOf(innerPosition(*window_), knownFrame(*window_));
}

bool FrameKeeper::eventFilter(QObject* object, QEvent* event) {
  if (object != window_) return false;
  switch (event->type()) {
    case QEvent::Hide: pending_ = true; break;
    case QEvent::Show:
      requestedInner_ = innerPosition(*window_);
      looks_ = 0;
      moves_ = 0;
      break;
    case QEvent::Move:
      // Before the window shows, the window manager is framing it (some
      // shift it then): that move is settled, not taken.
      if (pending_ && innerPosition(*window_) != requestedInner_ && (!event->spontaneous() || exposed())) finish();
      settle();
      // Each move is seen with the frame as it is then (the platform
      // looks the frame up again after every change of place).
      if (!pending_ && window_->isVisible()) place_ = framePosition();
      break;
    default: break;
  }
  return false;
}

void FrameKeeper::settle() {
  if (!pending_ || !window_->isVisible()) return;
  if (++looks_ > kSettleLooks) return finish();
  // The window manager frames a window before it maps it.
  if (!exposed()) return;
  const QMargins frame = knownFrame(*window_);
  if (framePositionOf(innerPosition(*window_), frame) == place_) return finish();
  if (++moves_ > kSettleMoves) return finish();
  moveTo(innerPositionFor(place_, frame));
}

void FrameKeeper::moveTo(QPoint inner) {
  requestedInner_ = inner;
  moveInner(*window_, inner);
}

bool FrameKeeper::exposed() const {
  const QWindow* handle = window_->windowHandle();
  return window_->isVisible() && handle && handle->isExposed();
}

void FrameKeeper::finish() { pending_ = false; }

}  // namespace gw
