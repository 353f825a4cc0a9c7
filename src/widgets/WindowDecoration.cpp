#include "widgets/WindowDecoration.h"

#include <QEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "widgets/FramePoll.h"

namespace gw {

WindowDecoration::WindowDecoration(QWidget& window, QWidget& captionBar)
    : QObject(&captionBar), window_(&window), captionBar_(captionBar) {
  // Qt drops the frameless hint from flags that customise the title bar;
  // the bar itself now shows what those flags chose.
  if (!window.testAttribute(Qt::WA_WState_Created))
    window.setWindowFlags((window.windowFlags() & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
  for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
    auto* shortcut = new QShortcut(keys, &window, nullptr, nullptr, Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (window_) window_->close();
    });
    shortcuts_.push_back(shortcut);
  }
  // The window manager may frame the window some time after it shows,
  // with no event to the window: it is looked at again for a while.
  FramePoll::of(window).watch(
      *this,
      [this] {
        ++looks_;
        checkFrame();
      },
      [this] { return !decorated_ && looks_ < kLooks && window_ && window_->isVisible(); });
  window.installEventFilter(this);
}

WindowDecoration::~WindowDecoration() {
  for (const QPointer<QShortcut>& shortcut : shortcuts_) delete shortcut.data();
}

bool WindowDecoration::hasSystemTitleBar(const QMargins& frame) {
  return frame.top() > std::max({frame.left(), frame.right(), frame.bottom()});
}

bool WindowDecoration::eventFilter(QObject* object, QEvent* event) {
  if (object != window_) return false;
  switch (event->type()) {
    case QEvent::Show: looks_ = 0; break;
    case QEvent::Move:
    case QEvent::WindowActivate: checkFrame(); break;
    default: break;
  }
  return false;
}

void WindowDecoration::checkFrame() {
  if (!window_ || !window_->isVisible() || decorated_) return;
  const QWindow* handle = window_->windowHandle();
  if (!handle || !hasSystemTitleBar(handle->frameMargins())) return;
  decorated_ = true;
  captionBar_.hide();
}

}  // namespace gw
