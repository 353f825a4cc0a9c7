// How the helper pool hands out a page's work and what the user sees of
// it: the costliest entries go first, the slots still fill in listing
// order, the stop button ends a fill with work still out, and the helpers
// live exactly as long as their pool.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cerrno>

#include "AlbumTestSupport.h"
#include "album/SlotPicture.h"
#include "album/ThumbnailHelperPool.h"

namespace gw {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define skipUnderAddressSanitizer() GTEST_SKIP() << "helpers cannot start under AddressSanitizer's address space"
#else
#define skipUnderAddressSanitizer() (void)0
#endif

HelperPoolOptions testHelpers(int helpers) {
  HelperPoolOptions options;
  options.program = QStringLiteral(ALBUM_TEST_HELPER);
  options.helpers = helpers;
  options.timeLimitMs = 5000;
  return options;
}

int redOf(int place) { return 10 + place * 12; }

// Files whose sizes differ and whose colours tell their place in the
// listing (the names sort as they are made).
QStringList makePictures(const QString& folder, const QList<int>& sides) {
  QStringList names;
  for (int i = 0; i < sides.size(); ++i) {
    const QString name = QStringLiteral("p%1.bmp").arg(i, 2, 10, QChar('0'));
    test::makeImage(QDir(folder).filePath(name), sides[i], sides[i], QColor(redOf(i), 0, 0));
    names << name;
  }
  return names;
}

bool processGone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// Passes the pool's results on, pressing the stop button when one entry
// is taken.
class StopAt : public ThumbnailSource {
 public:
  StopAt(std::unique_ptr<ThumbnailHelperPool> pool, int at) : pool_(std::move(pool)), at_(at) {}
  void begin(std::vector<ThumbnailJob> jobs) override { pool_->begin(std::move(jobs)); }
  ThumbnailResult take(int index) override {
    if (index == at_ && press) press();
    return pool_->take(index);
  }
  void cancel() override { pool_->cancel(); }
  std::function<void()> press;

 private:
  std::unique_ptr<ThumbnailHelperPool> pool_;
  int at_;
};

TEST(HelperScheduling, CostliestEntriesGoFirstWhileSlotsFillInListingOrder) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  const QList<int> sides{8, 300, 40, 500, 120};
  const QStringList names = makePictures(dir.path(), sides);
  QTemporaryDir logDir;
  const QString log = logDir.filePath("asked.txt");
  qputenv("ALBUM_TEST_HELPER_LOG", QFile::encodeName(log));
  test::AlbumHarness album(dir.path(), std::make_unique<ThumbnailHelperPool>(testHelpers(1)));
  album.controller->showAllFiles();
  qunsetenv("ALBUM_TEST_HELPER_LOG");

  ASSERT_EQ(album.visibleSlots(), names.size());
  for (int slot = 0; slot < names.size(); ++slot) {
    ASSERT_EQ(QFileInfo(album.values.slotFiles[slot]).fileName(), names[slot]) << slot;
    const QImage picture = album.area.slotPicture(slot)->picture();
    ASSERT_FALSE(picture.isNull()) << slot;
    EXPECT_EQ(qRed(picture.pixel(2, 2)), redOf(slot)) << slot;
  }
  QFile asked(log);
  ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
  const QStringList order = QString::fromUtf8(asked.readAll()).split('\n', Qt::SkipEmptyParts);
  const QStringList largestFirst{"p03.bmp", "p01.bmp", "p04.bmp", "p02.bmp", "p00.bmp"};
  EXPECT_EQ(order, largestFirst);
}

TEST(HelperScheduling, StopButtonEndsAFillWithWorkStillOut) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  makePictures(dir.path(), QList<int>(20, 64));
  auto source = std::make_unique<StopAt>(std::make_unique<ThumbnailHelperPool>(testHelpers(3)), 4);
  StopAt* stopping = source.get();
  test::AlbumHarness album(dir.path(), std::move(source));
  stopping->press = [&album] { album.area.stopButton()->click(); };
  album.controller->showAllFiles();
  EXPECT_EQ(album.visibleSlots(), 5);
  for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(album.area.slotPicture(slot)->isHidden(), slot >= 5) << slot;
  EXPECT_TRUE(album.area.stopButton()->isHidden());

  // The answers still out belong to the stopped fill; the next fill gets
  // its own, in its own order.
  stopping->press = nullptr;
  album.controller->showAllFiles();
  ASSERT_EQ(album.visibleSlots(), 20);
  for (int slot = 0; slot < 20; ++slot)
    EXPECT_EQ(qRed(album.area.slotPicture(slot)->picture().pixel(2, 2)), redOf(slot)) << slot;
}

TEST(HelperScheduling, HelpersStartWithThePoolAndNoneOutlivesIt) {
  skipUnderAddressSanitizer();
  HelperPoolOptions options = testHelpers(4);
  options.startAtOnce = true;
  auto pool = std::make_unique<ThumbnailHelperPool>(options);
  const QList<qint64> helpers = pool->helperProcessIds();
  ASSERT_EQ(helpers.size(), 4);  // before any work was asked for
  for (qint64 pid : helpers) EXPECT_FALSE(processGone(pid)) << pid;
  pool.reset();
  for (qint64 pid : helpers) EXPECT_TRUE(processGone(pid)) << pid;  // ended and reaped
}

}  // namespace
}  // namespace gw
