#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/ThumbnailHelper.h"
#include "album/AlbumTexts.h"
#include "album/HelperProtocol.h"
#include "album/SlotPicture.h"
#include "album/ThumbnailHelperPool.h"
#include "imaging/MemoryBudget.h"

namespace gw {
namespace {

std::unique_ptr<ThumbnailHelperPool> testPool(const QString& program = QStringLiteral(ALBUM_TEST_HELPER)) {
  HelperPoolOptions options;
  options.program = program;
  options.helpers = 2;
  options.timeLimitMs = 1000;
  return std::make_unique<ThumbnailHelperPool>(options);
}

// The helpers run under a 1 GiB address-space limit, which the shadow
// memory of an AddressSanitizer build cannot fit into.
#if defined(__SANITIZE_ADDRESS__)
#define skipUnderAddressSanitizer() GTEST_SKIP() << "helpers cannot start under AddressSanitizer's address space"
#else
#define skipUnderAddressSanitizer() (void)0
#endif

// Every tenth file makes the helper crash, hang or allocate without end;
// the others are good pictures whose colour tells their place.
TEST(HelperPool, MisbehavingHelpersLoseOnlyTheirOwnEntry) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  const char* bad[] = {"crash", "hang", "hog"};
  for (int i = 0; i < 30; ++i) {
    const bool isBad = i % 10 == 3;
    const QString name = QStringLiteral("f%1-%2.png").arg(i, 2, 10, QChar('0')).arg(isBad ? bad[i / 10] : "good");
    test::makeImage(dir.filePath(name), 40, 40, QColor(i * 8, 0, 0));
  }
  auto owned = testPool();
  ThumbnailHelperPool* pool = owned.get();
  test::AlbumHarness album(dir.path(), std::move(owned));
  album.controller->showAllFiles();

  EXPECT_EQ(album.visibleSlots(), 30);
  for (int i = 0; i < 30; ++i) {
    const QImage picture = album.area.slotPicture(i)->picture();
    if (i % 10 == 3) {
      EXPECT_TRUE(picture.isNull()) << i;
      EXPECT_EQ(album.controller->slotInfoLine(i), unrecognizedImageLine(QFileInfo(album.values.slotFiles[i]).size()))
          << i;
    } else {
      ASSERT_FALSE(picture.isNull()) << i;
      EXPECT_EQ(qRed(picture.pixel(5, 5)), i * 8) << i;  // in listing order
    }
  }
  EXPECT_TRUE(album.prompter.calls().empty());
  EXPECT_GE(pool->replacedHelpers(), 3);
  EXPECT_FALSE(pool->inProcess());

  // The replacements work: a second fill shows the good files again.
  album.controller->showAllFiles();
  EXPECT_EQ(album.visibleSlots(), 30);
  EXPECT_FALSE(album.area.slotPicture(0)->picture().isNull());
}

// AVIF, HEIC and JPEG 2000 files are decoded in the helpers like any other
// file; damaged ones lose their own entry only.
TEST(HelperPool, ModernPhotoFormatsAreDecodedInTheHelpers) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  for (const char* name : {"gradient.avif", "gradient.heic", "four.jp2", "four.j2k"})
    QFile::copy(test::fixturePath(QStringLiteral("modern/") + QLatin1String(name)), dir.filePath(name));
  const QByteArray avif = test::readFile(test::fixturePath(QStringLiteral("modern/gradient.avif")));
  test::writeFile(dir.filePath("z-cut.avif"), avif.left(avif.size() / 2));
  auto owned = testPool();
  ThumbnailHelperPool* pool = owned.get();
  test::AlbumHarness album(dir.path(), std::move(owned));
  album.controller->showAllFiles();

  EXPECT_EQ(album.visibleSlots(), 5);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(album.values.slotFiles[i].toStdString());
    EXPECT_FALSE(album.area.slotPicture(i)->picture().isNull());
    EXPECT_TRUE(album.controller->slotInfoLine(i).contains(QStringLiteral("x16,777,216)")));
  }
  // The damaged file, last in the listing, shows no picture.
  EXPECT_TRUE(album.area.slotPicture(4)->picture().isNull());
  EXPECT_EQ(album.controller->slotInfoLine(4), unrecognizedImageLine(avif.size() / 2));
  EXPECT_TRUE(album.prompter.calls().empty());
  EXPECT_FALSE(pool->inProcess());
}

TEST(HelperPool, WindowEventsRunWhileAHelperHangs) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  test::makeImage(dir.filePath("a-hang.png"), 8, 8);
  test::makeImage(dir.filePath("b.png"), 8, 8);
  test::AlbumHarness album(dir.path(), testPool());
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(50);
  QElapsedTimer clock;
  clock.start();
  album.controller->showAllFiles();
  EXPECT_GE(clock.elapsed(), 900);  // the time limit of the hanging file
  EXPECT_GE(ticks, 10);             // the timer kept ticking meanwhile
  EXPECT_TRUE(album.area.slotPicture(0)->picture().isNull());
  EXPECT_FALSE(album.area.slotPicture(1)->picture().isNull());
}

TEST(HelperPool, WithoutAHelperProgramThumbnailsAreMadeHere) {
  QTemporaryDir dir;
  test::makeImage(dir.filePath("a.png"), 8, 8);
  auto owned = testPool(dir.filePath("no-such-helper"));
  ThumbnailHelperPool* pool = owned.get();
  test::AlbumHarness album(dir.path(), std::move(owned));
  album.controller->showAllFiles();
  EXPECT_TRUE(pool->inProcess());
  EXPECT_FALSE(album.area.slotPicture(0)->picture().isNull());
}

TEST(HelperProtocol, FramesSurviveTheTripAndNonsenseIsRefused) {
  ThumbnailResult result;
  result.picture = QImage(3, 2, QImage::Format_ARGB32);
  result.picture.fill(qRgba(1, 2, 3, 200));
  result.infoLine = "(3x2x16) 5 bytes";
  result.fileSize = 5;
  QByteArray wire = helperprotocol::encodeResponse(7, result);
  ThumbnailResult failed;
  failed.failure = Failure::of(err::NotAnImage, "bad");
  wire += helperprotocol::encodeResponse(8, failed);

  QByteArray buffer = wire.left(10);
  helperprotocol::Response response;
  EXPECT_EQ(helperprotocol::takeResponse(buffer, response), helperprotocol::Parse::Incomplete);
  buffer = wire;
  ASSERT_EQ(helperprotocol::takeResponse(buffer, response), helperprotocol::Parse::Complete);
  EXPECT_EQ(response.id, 7u);
  EXPECT_EQ(response.result.picture.pixel(2, 1), qRgba(1, 2, 3, 200));
  EXPECT_EQ(response.result.infoLine, result.infoLine);
  ASSERT_EQ(helperprotocol::takeResponse(buffer, response), helperprotocol::Parse::Complete);
  EXPECT_EQ(response.id, 8u);
  ASSERT_TRUE(response.result.failure);
  EXPECT_EQ(response.result.failure->number, err::NotAnImage);
  EXPECT_TRUE(buffer.isEmpty());

  for (QByteArray nonsense : {QByteArray("hello world, not a frame"), QByteArray("GWTH\xff\xff\xff\xff", 8)}) {
    EXPECT_EQ(helperprotocol::takeResponse(nonsense, response), helperprotocol::Parse::Malformed);
  }

  const ThumbnailJob job{ThumbnailJobKind::ProgramIcon, QStringLiteral("/a b/\nc.dll"), 4};
  const auto request = helperprotocol::decodeRequest(helperprotocol::encodeRequest(3, job));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->job.path, job.path);
  EXPECT_EQ(request->job.iconIndex, 4);
  EXPECT_FALSE(helperprotocol::decodeRequest("1 9 0 abc"));
}

// The helpers follow the cores this process may use, and their shares and
// the window process's add up to no more than the memory budget.
TEST(HelperPool, HelpersFollowTheCpuAffinityWithinTheBudget) {
  cpu_set_t saved;
  ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
  struct Case {
    int cores;
    int helpers;
  } cases[] = {{1, 1}, {2, 2}, {CPU_COUNT(&saved), std::min(CPU_COUNT(&saved), ThumbnailHelperPool::maxHelpers())}};
  for (const Case& c : cases) {
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < c.cores; ++cpu)
      if (CPU_ISSET(cpu, &saved)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    ASSERT_EQ(::sched_setaffinity(0, sizeof fewer, &fewer), 0);
    HelperPoolOptions options;
    options.program = QStringLiteral(ALBUM_TEST_HELPER);
    const ThumbnailHelperPool pool(options);
    ::sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(pool.helperCount(), c.helpers) << c.cores;
    EXPECT_LE(pool.memoryBytesPerHelper() * quint64(pool.helperCount() + 1), quint64(kMemoryBudgetBytes)) << c.cores;
    EXPECT_GE(pool.memoryBytesPerHelper(), quint64(kMemoryBudgetBytes) / ThumbnailHelperPool::kBudgetShares);
  }
}

// A camera-sized JPEG whose sides libjpeg cannot divide by eight exactly is
// finished by Qt's smooth scaling, which hands its parts to Qt's thread
// pool: under a share too small for that many thread stacks the workers
// never start, and the helper used to wait for them until its time limit.
TEST(HelperPool, AJpegScaledOnQtsThreadPoolIsMadeUnderATightShare) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  QImage photo(4001, 3001, QImage::Format_RGB32);
  photo.fill(QColor(30, 140, 220));
  ASSERT_TRUE(photo.save(dir.filePath("photo.jpg"), "JPEG", 90));
  HelperPoolOptions options;
  options.program = QStringLiteral(ALBUM_TEST_HELPER);
  options.helpers = 1;
  options.memoryBytesPerHelper = 40ULL << 20;
  auto owned = std::make_unique<ThumbnailHelperPool>(options);
  ThumbnailHelperPool* pool = owned.get();
  test::AlbumHarness album(dir.path(), std::move(owned));
  album.controller->showAllFiles();
  ASSERT_EQ(album.visibleSlots(), 1);
  const QImage picture = album.area.slotPicture(0)->picture();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(std::abs(qBlue(picture.pixel(5, 5)) - 220), 3);
  EXPECT_EQ(pool->replacedHelpers(), 0);
}

// A picture whose full size does not fit a helper's share, in a format
// that cannot be decoded at a reduced size, is made again under a larger
// limit by whichever helpers are free (two such pictures here, with no
// helper of their own); one that can (PNG by rows) stays with the others, and so does
// one that fits (reduced without the threads Qt would start for it, which
// the share cannot hold).
TEST(HelperPool, PicturesTooLargeForAShareAreMadeAgainUnderALargerLimit) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  test::makeImage(dir.filePath("a.bmp"), 2600, 2600, QColor(200, 10, 10));
  test::makeImage(dir.filePath("b.png"), 2600, 2600, QColor(10, 200, 10));
  test::makeImage(dir.filePath("c.png"), 20, 20, QColor(10, 10, 200));
  test::makeImage(dir.filePath("d.bmp"), 2400, 2400, QColor(200, 200, 10));
  test::makeImage(dir.filePath("e.bmp"), 2600, 2600, QColor(200, 10, 200));
  HelperPoolOptions options;
  options.program = QStringLiteral(ALBUM_TEST_HELPER);
  options.helpers = 2;
  options.memoryBytesPerHelper = 48ULL << 20;
  auto owned = std::make_unique<ThumbnailHelperPool>(options);
  ThumbnailHelperPool* pool = owned.get();
  test::AlbumHarness album(dir.path(), std::move(owned));
  album.controller->showAllFiles();
  ASSERT_EQ(album.visibleSlots(), 5);
  const QColor expected[] = {QColor(200, 10, 10), QColor(10, 200, 10), QColor(10, 10, 200), QColor(200, 200, 10),
                             QColor(200, 10, 200)};
  for (int slot = 0; slot < 5; ++slot) {
    const QImage picture = album.area.slotPicture(slot)->picture();
    ASSERT_FALSE(picture.isNull()) << slot;
    EXPECT_EQ(picture.pixelColor(5, 5), expected[slot]) << slot;
  }
  EXPECT_EQ(pool->largePictureRetries(), 2);
  EXPECT_EQ(pool->replacedHelpers(), 0);
  EXPECT_EQ(pool->helperProcessIds().size(), 2);
  EXPECT_TRUE(album.prompter.calls().empty());
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// A pool on the program's own helper (the program these tests are built
// with, HelperExecutable.h) starts it in helper mode; inside a helper, no
// helpers are started and the work is done there.
TEST(HelperPool, TheDefaultPoolStartsTheProgramsHelpersExceptInsideAHelper) {
  for (const bool insideAHelper : {false, true}) {
    if (insideAHelper) qputenv(kThumbnailHelperEnvironment, "1");
    QTemporaryDir dir;
    test::makeImage(dir.filePath("a.png"), 8, 8);
    auto owned = std::make_unique<ThumbnailHelperPool>();
    ThumbnailHelperPool* pool = owned.get();
    test::AlbumHarness album(dir.path(), std::move(owned));
    album.controller->showAllFiles();
    EXPECT_EQ(pool->inProcess(), insideAHelper);
    EXPECT_EQ(pool->helperProcessIds().isEmpty(), insideAHelper);
    EXPECT_FALSE(album.area.slotPicture(0)->picture().isNull()) << insideAHelper;
    qunsetenv(kThumbnailHelperEnvironment);
  }
}

// The opens of one file by any process, counted from inotify's events.
// Identical events in a row are merged into one, so closes are watched too:
// each open is then followed by its close, and only two processes opening
// the file at once can merge their opens (a file opened once per icon still
// counts many).
class OpenCounter {
 public:
  explicit OpenCounter(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
  }
  ~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  bool watching() const { return watch_ >= 0; }
  // The opens since the last call.
  int take() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_OPEN) ++opens;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    return opens;
  }

 private:
  int fd_ = -1;
  int watch_ = -1;
};

// A page of one program's icons: the window opens the program once to count
// them and each of the two helpers reads it once, however many icons it
// makes; filled again unchanged, no helper reads it a second time.
TEST(HelperPool, APageOfAProgramsIconsReadsTheProgramOncePerHelper) {
  skipUnderAddressSanitizer();
  QTemporaryDir dir;
  const QString library = test::makeLibrary(dir.path(), "lib.dll", 40);
  ASSERT_FALSE(library.isEmpty()) << "mingw-w64 binutils are needed";
  test::AlbumHarness album(dir.path(), testPool());
  OpenCounter opens(library);
  ASSERT_TRUE(opens.watching());

  album.controller->showProgramsAndLibraries();
  ASSERT_EQ(album.visibleSlots(), 40);
  for (int slot = 0; slot < 40; ++slot) EXPECT_FALSE(album.area.slotPicture(slot)->picture().isNull()) << slot;
  const int firstFill = opens.take();
  EXPECT_LE(firstFill, 1 + 2);

  // A helper that had no work in the first fill may read it now, once.
  album.controller->showProgramsAndLibraries();
  EXPECT_EQ(album.visibleSlots(), 40);
  EXPECT_LE(firstFill + opens.take(), 2 + 2);
}

// Rewrites path with bytes, keeping its inode, size and time stamps: only
// its change time (which no call can set) tells the new contents from the
// old.
void rewriteInPlaceKeepingTimes(const QString& path, const QByteArray& bytes) {
  struct stat old {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &old), 0);
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
  ::close(fd);
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A program rewritten between two fills, by another file put in its place
// or in place with its times put back, shows its new icons: what the
// helpers kept of the old one is not used again.
TEST(HelperPool, AProgramRewrittenBetweenFillsShowsItsNewIcons) {
  skipUnderAddressSanitizer();
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "rewritten in place" : "replaced");
    QTemporaryDir dir, newerDir;
    const QString library = test::makeLibrary(dir.path(), "lib.dll", 12);
    const QString newer = test::makeLibrary(newerDir.path(), "lib.dll", 12, 180);
    ASSERT_FALSE(library.isEmpty() || newer.isEmpty()) << "mingw-w64 binutils are needed";
    ASSERT_EQ(QFileInfo(library).size(), QFileInfo(newer).size());
    // What the new library shows, made in this process.
    test::AlbumHarness expected(newerDir.path());
    expected.controller->showProgramsAndLibraries();
    ASSERT_EQ(expected.visibleSlots(), 12);

    test::AlbumHarness album(dir.path(), testPool());
    album.controller->showProgramsAndLibraries();
    ASSERT_EQ(album.visibleSlots(), 12);
    ASSERT_NE(album.area.slotPicture(0)->picture(), expected.area.slotPicture(0)->picture());

    test::waitForALaterTimeStamp(library);
    if (inPlace) {
      rewriteInPlaceKeepingTimes(library, test::readFile(newer));
    } else {
      const QString beside = dir.filePath("lib.dll.new");
      ASSERT_TRUE(QFile::copy(newer, beside));
      ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(library).constData()), 0);
    }
    album.controller->showProgramsAndLibraries();
    ASSERT_EQ(album.visibleSlots(), 12);
    for (int slot = 0; slot < 12; ++slot)
      EXPECT_EQ(album.area.slotPicture(slot)->picture(), expected.area.slotPicture(slot)->picture()) << slot;
  }
}

}  // namespace
}  // namespace gw
