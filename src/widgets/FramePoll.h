#pragma once
// One look at a window's frame every 50 ms after the window shows, for
// everyone who waits for the window manager to frame it: that happens some
// time after the show, with no event to the window. Each watcher says
// whether it still waits; the looking stops when none does, and when the
// window hides.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace gw {

class FramePoll : public QObject {
 public:
  using Look = std::function<void()>;
  using Waiting = std::function<bool()>;

  // The window's poll, made on first use; it lives as long as the window.
  static FramePoll& of(QWidget& window);

  // Calls look on every look while waiting() is true, as long as watcher
  // lives.
  void watch(QObject& watcher, Look look, Waiting waiting);
  // Looks again from now on, where the window shows (a watcher waits anew).
  void wake();
  // True while it looks at the window.
  bool looking() const { return timer_.isActive(); }

  static constexpr int kIntervalMs = 50;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  explicit FramePoll(QWidget& window);

  struct Watch {
    QPointer<QObject> watcher;
    Look look;
    Waiting waiting;
  };

  void lookOnce();
  bool anyoneWaits();

  QPointer<QWidget> window_;
  QTimer timer_;
  std::vector<Watch> watches_;
};

}  // namespace gw
