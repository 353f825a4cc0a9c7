/*
 * Runs one timer per window that calls the watchers still waiting. Registering a watcher does not
 * start it: a Show event or wake does, and a Hide event or a round that leaves nobody waiting
 * stops it.
 */
#include "widgets/FramePoll.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace gw {

namespace {

QString pollName() { return QStringLiteral("gw-frame-poll"); }

}  // namespace

FramePoll::FramePoll(QWidget& window) : QObject(&window), window_(&window) {
  setObjectName(pollName());
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &FramePoll::lookOnce);
  window.installEventFilter(this);
}

FramePoll& FramePoll::of(QWidget& window) {
  auto* poll = window.findChild<FramePoll*>(pollName(), Qt::FindDirectChildrenOnly);
  return poll ? *poll : *new FramePoll(window);
}

void FramePoll::watch(QObject& watcher, Look look, Waiting waiting) {
  watches_.push_back({&watcher, std::move(look), std::move(waiting)});
}

void FramePoll::wake() {
  // A hidden window needs no start here, since its next Show event gives one.
  if (window_ && window_->isVisible()) timer_.start();
}

bool FramePoll::eventFilter(QObject* object, QEvent* event) {
  if (object != window_) return false;
  if (event->type() == QEvent::Show) timer_.start();
  if (event->type() == QEvent::Hide) timer_.stop();
  return false;
}

void FramePoll::lookOnce() {
  std::erase_if(watches_, [](const Watch& watch) { return !watch.watcher; });
  // A look may end a watcher or add one: go by index over what is there now.
  const size_t count = watches_.size();
  for (size_t i = 0; i < count && i < watches_.size(); ++i) {
    // A copy, because look may call watch: the vector could then grow and move the entry whose
    // function is still running.
    const Watch watch = watches_[i];
    if (watch.watcher && watch.waiting()) watch.look();
  }
  // Asked again after the looks, since one of them may have ended its watcher's wait.
  if (!anyoneWaits()) timer_.stop();
}

bool FramePoll::anyoneWaits() {
  return std::any_of(watches_.begin(), watches_.end(),
                     [](const Watch& watch) { return watch.watcher && watch.waiting(); });
}

}  // namespace gw
