#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "settings/WindowPosition.h"

namespace gw {

namespace {

// How often, and how many times, a window just shown is looked at until
// the window manager has framed it.
constexpr int kSettleIntervalMs = 50;
constexpr int kSettleLooks = 100;
// Moves made to bring a frame onto its place before giving in to a window
// manager that puts it elsewhere.
constexpr int kSettleMoves = 3;

QList<QRect> availableScreenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

QMargins knownFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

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

// Keeps one window's frame on its place: the place given, and across a
// hide and show, the place it was hidden at.
class FrameKeeper : public QObject {
 public:
  explicit FrameKeeper(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(QStringLiteral("gw-frame-keeper"));
    timer_.setInterval(kSettleIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &FrameKeeper::settle);
    window.installEventFilter(this);
  }

  static FrameKeeper& of(QWidget& window) {
    auto* keeper = window.findChild<FrameKeeper*>(QStringLiteral("gw-frame-keeper"), Qt::FindDirectChildrenOnly);
    return keeper ? *keeper : *new FrameKeeper(window);
  }
  static const FrameKeeper* find(const QWidget& window) {
    return window.findChild<FrameKeeper*>(QStringLiteral("gw-frame-keeper"), Qt::FindDirectChildrenOnly);
  }

  void keepAt(QPoint frameTopLeft) {
    place_ = frameTopLeft;
    pending_ = true;
    looks_ = 0;
    moves_ = 0;
    moveTo(innerPositionFor(frameTopLeft, knownFrame(*window_)));
    if (window_->isVisible()) timer_.start();
  }

  // Until the window has been seen on its place, that place is where it
  // stands: the window manager has not framed it yet. A hidden window
  // stands where it was last seen.
  QPoint framePosition() const {
    if (pending_ || !window_->isVisible()) return place_;
    return framePositionOf(innerPosition(*window_), knownFrame(*window_));
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != window_) return false;
    switch (event->type()) {
      case QEvent::Hide:
        pending_ = true;
        timer_.stop();
        break;
      case QEvent::Show:
        requestedInner_ = innerPosition(*window_);
        looks_ = 0;
        moves_ = 0;
        timer_.start();
        break;
      case QEvent::Move:
        // Moved by the program, or by the user once shown: the window
        // stands where it was put. Before it shows, the window manager is
        // framing it (some shift it then) and it is settled.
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

 private:
  void settle() {
    if (!pending_ || !window_->isVisible()) return;
    if (++looks_ > kSettleLooks) return finish();
    // The window manager frames a window before it maps it.
    if (!exposed()) return;
    const QMargins frame = knownFrame(*window_);
    if (framePositionOf(innerPosition(*window_), frame) == place_) return finish();
    if (++moves_ > kSettleMoves) return finish();
    moveTo(innerPositionFor(place_, frame));
  }

  void moveTo(QPoint inner) {
    requestedInner_ = inner;
    moveInner(*window_, inner);
  }

  bool exposed() const {
    const QWindow* handle = window_->windowHandle();
    return window_->isVisible() && handle && handle->isExposed();
  }

  void finish() {
    pending_ = false;
    timer_.stop();
  }

  QPointer<QWidget> window_;
  QTimer timer_;
  QPoint place_;
  // Where the inner area was last asked to go.
  QPoint requestedInner_;
  bool pending_ = false;
  int looks_ = 0;
  int moves_ = 0;
};

}  // namespace

void placeWindow(QWidget& window, QPoint frameTopLeft) {
  // The window's size counts: lay it out first.
  if (QLayout* layout = window.layout()) layout->activate();
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  // The program's caption bar, or the window manager's title, is about a
  // line of text high.
  const int titleHeight = QFontMetrics(window.font()).height() + 6;
  const QSize frameSize = window.size().grownBy(knownFrame(window));
  FrameKeeper::of(window).keepAt(
      settings::reachableWindowPosition(frameTopLeft, frameSize, titleHeight, availableScreenAreas()));
}

QPoint windowFramePosition(const QWidget& window) {
  if (const FrameKeeper* keeper = FrameKeeper::find(window)) return keeper->framePosition();
  return framePositionOf(innerPosition(window), knownFrame(window));
}

}  // namespace gw
