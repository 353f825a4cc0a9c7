// One poll looks at a window after it shows for every watcher: each is
// looked for until it stops waiting, a watcher gone is never called, and
// the poll ends when no one waits, or when the window hides.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "widgets/FramePoll.h"

namespace gw {
namespace {

// Waits until it was looked for `wanted` times.
struct Watcher {
  explicit Watcher(QWidget& window, int wanted) : wanted(wanted) {
    FramePoll::of(window).watch(
        owner, [this] { ++looks; }, [this] { return looks < this->wanted; });
  }
  QObject owner;
  int wanted;
  int looks = 0;
};

bool polling(QWidget& window) { return FramePoll::of(window).looking(); }

TEST(FramePoll, LooksForEachWatcherUntilNoneWaits) {
  QWidget window;
  Watcher quick(window, 1);
  Watcher slow(window, 4);
  auto gone = std::make_unique<QObject>();
  int goneLooks = 0;
  FramePoll::of(window).watch(
      *gone, [&goneLooks] { ++goneLooks; }, [] { return true; });
  EXPECT_EQ(&FramePoll::of(window), &FramePoll::of(window));

  gone.reset();
  window.show();
  QTRY_COMPARE_WITH_TIMEOUT(slow.looks, 4, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(!polling(window), 5000);
  EXPECT_EQ(quick.looks, 1);
  EXPECT_EQ(goneLooks, 0);

  // A watcher that waits anew wakes the poll while the window shows.
  slow.wanted = 6;
  FramePoll::of(window).wake();
  QTRY_COMPARE_WITH_TIMEOUT(slow.looks, 6, 5000);
  EXPECT_EQ(quick.looks, 1);

  // Hidden, the window is not looked at.
  slow.wanted = 1000;
  FramePoll::of(window).wake();
  window.hide();
  EXPECT_FALSE(polling(window));
  FramePoll::of(window).wake();
  EXPECT_FALSE(polling(window));
}

}  // namespace
}  // namespace gw
