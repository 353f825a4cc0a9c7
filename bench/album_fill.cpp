// album_fill DIR [--make-wallpapers N] [--make-library MB] [--runs N] [--filter 1|2|3] [--in-process]
//            [--helpers N] [--self-helpers] [--snapshot FILE.png]
//
// Builds the album's client area offscreen on DIR, runs the filter command
// (filter 3, "Show &All Files", unless told otherwise; 2 shows the icons of
// the first program or library), which lists the folder and fills the first
// page pair through the album's own code, and prints:
// - the listing time (from the filter command to the start of the fill) and
//   the first fill (helpers starting, empty thumbnail cache);
// - cold fills (helpers running, thumbnail cache emptied before each) and
//   warm fills (every thumbnail in the cache), medians of --runs runs;
// - the same folder through six parallel vipsthumbnail processes (ten files
//   each, 32 pixels), alternating with the cold fills, and the ratios;
// - the slots filled, the longest pause of the window's events during a
//   fill, the helpers, their memory share and how many were replaced, and
//   the peak memory (this process plus every thumbnail helper);
// - the slowest cold fill and how many helpers each cold fill replaced (a
//   healthy folder should need none), and vipsthumbnail's peak memory.
// The thumbnail cache is a fresh XDG_CACHE_HOME of its own. --make-wallpapers
// first makes N photo-like 3840 x 2160 pictures in DIR (PNG and JPEG in
// turn) where they are missing. The helpers are the program's own
// (glyphwork in helper mode); with --self-helpers this program is its own
// helper, running the same helper loop.
// --make-library MB first makes DIR/large.dll (where it is missing): a
// library of 60 icon groups and a data resource of MB megabytes, for the
// programs filter (--filter 2). The bytes read (rchar of /proc/PID/io, this
// process and the helpers) are printed for the first fill and each cold
// fill; in the programs filter the program is touched before each cold
// fill, so that every cold fill has to read it again, as a page of a
// program rewritten meanwhile does, while warm fills reuse what the helpers
// kept.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "album/InProcessThumbnails.h"
#include "album/ThumbnailHelper.h"
#include "platform/HelperExecutable.h"
#include "album/ThumbnailHelperPool.h"
#include "imaging/IcoWriter.h"
#include "imaging/ImagingLimits.h"
#include "imaging/magick/MagickLibraryBackend.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "IconLibrary.h"
#include "ScriptedPrompter.h"

namespace {

// The peak resident size of a process in kB ("VmHWM" of /proc/PID/status).
qint64 peakKilobytes(const QString& pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// A photo-like picture: smooth colour fields with fine grain, which
// compresses as a photograph does (about 20 MB as PNG at 3840 x 2160).
QImage wallpaper(int seed) {
  QImage picture(3840, 2160, QImage::Format_RGB32);
  QRandomGenerator random(quint32(seed) * 7919u + 1u);
  const double phase = seed * 0.7;
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const double u = x / 3840.0, v = y / 2160.0;
      const int grain = int(random.bounded(12u)) - 6;
      const int r = int(128 + 100 * std::sin(3 * u + phase) * std::cos(2 * v)) + grain;
      const int g = int(128 + 90 * std::sin(5 * v + phase * 0.5 + u)) + grain;
      const int b = int(128 + 80 * std::cos(4 * u * v + phase)) + grain;
      line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  return picture;
}

QStringList makeWallpapers(const QString& folder, int count) {
  QDir().mkpath(folder);
  QList<int> missing;
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("wallpaper-%1.%2").arg(i, 2, 10, QChar('0')).arg(i % 2 ? "jpg" : "png"));
    paths << path;
    if (!QFileInfo::exists(path)) missing << i;
  }
  if (!missing.isEmpty()) {
    std::printf("making %lld wallpapers in %s ...\n", qlonglong(missing.size()), qPrintable(folder));
    std::fflush(stdout);
    QThreadPool pool;
    pool.setMaxThreadCount(6);
    QtConcurrent::blockingMap(&pool, missing, [&paths](int i) {
      const QString temporary = paths[i] + QStringLiteral(".part");
      wallpaper(i).save(temporary, i % 2 ? "JPEG" : "PNG", i % 2 ? 90 : -1);
      QFile::rename(temporary, paths[i]);
    });
  }
  return paths;
}

// The bytes a process has read through read() and its kin so far ("rchar"
// of /proc/PID/io): what it asked of files and pipes, cached or not.
qint64 bytesRead(qint64 pid) {
  QFile io(QStringLiteral("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return 0;
}

// DIR/large.dll: 60 icon groups of a 32 x 32 picture each, each its own
// colour, and megabytes of data beside them. Empty when the tools fail.
QString makeLargeLibrary(const QString& folder, int megabytes) {
  const QString path = QDir(folder).filePath(QStringLiteral("large.dll"));
  if (QFileInfo::exists(path)) return path;
  QDir().mkpath(folder);
  QList<gw::test::ResourceIcon> groups;
  for (int i = 0; i < 60; ++i) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(QColor::fromHsv(i * 6, 200, 220));
    const gw::Outcome<QByteArray> icon = gw::imaging::encodeIco(picture, 32);
    if (!icon) return {};
    groups.append({QString::number(i + 1), *icon});
  }
  QString why;
  const QString built = gw::test::buildLibrary(folder, groups, gw::test::Machine::X64, &why,
                                               QStringLiteral("large.dll"), qint64(megabytes) << 20);
  if (built.isEmpty()) std::fprintf(stderr, "the library could not be built: %s\n", qPrintable(why));
  return built;
}

// CPU time (user + system) in ms of a process so far, from /proc/PID/stat.
qint64 cpuMilliseconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  // The fields after the command name, which is in parentheses.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  const long ticks = sysconf(_SC_CLK_TCK);
  return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000 / ticks;
}

// CPU time in ms of the reaped child processes so far.
qint64 childrenCpuMilliseconds() {
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 median(QList<qint64> values) {
  if (values.isEmpty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct PeerRun {
  qint64 wallMs = -1;
  qint64 peakKilobytes = 0;  // the six processes' peaks added up
};

// Six vipsthumbnail processes at once, each making 32-pixel thumbnails of a
// sixth of the files: the wall time (-1 without vipsthumbnail) and the sum
// of their peak resident sizes, read as each is reaped.
PeerRun vipsThumbnails(const QStringList& files) {
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  if (vips.isEmpty() || files.isEmpty()) return {};
  QTemporaryDir out;
  constexpr int kProcesses = 6;
  std::vector<pid_t> children;
  QElapsedTimer clock;
  clock.start();
  for (int p = 0; p < kProcesses; ++p) {
    QList<QByteArray> arguments{QFile::encodeName(vips), "-s", "32", "-o", QFile::encodeName(out.path()) + "/%s.png"};
    for (qsizetype i = p; i < files.size(); i += kProcesses) arguments << QFile::encodeName(files[i]);
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) children.push_back(child);
  }
  PeerRun run;
  for (pid_t child : children) {
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) == child) run.peakKilobytes += usage.ru_maxrss;
  }
  run.wallMs = clock.elapsed();
  return run;
}

// The client area, noting when the fill starts (the stop button appears),
// which ends the listing.
class TimedArea : public gw::AlbumClientArea {
 public:
  void setStopButtonShown(bool shown) override {
    if (shown && fillStartedNs < 0 && clock.isValid()) fillStartedNs = clock.nsecsElapsed();
    gw::AlbumClientArea::setStopButtonShown(shown);
  }
  QElapsedTimer clock;
  qint64 fillStartedNs = -1;
};

QString ratio(qint64 ours, qint64 theirs) {
  return theirs > 0 ? QString::number(double(ours) / double(theirs), 'f', 2) + QStringLiteral(" x")
                    : QStringLiteral("-");
}

}  // namespace

int main(int argc, char** argv) {
  gw::imaging::useLinkedMagickBackend();
  gw::imaging::useLinkedHeifFamilyBackend();
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> helper = gw::runThumbnailHelper(args)) return *helper;
  // This benchmark is its own thumbnail helper.
  gw::answerHelperModesHere();

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The thumbnail cache of this run only; the helpers inherit it.
  QTemporaryDir cacheHome;
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
  const QString thumbnails = cacheHome.path() + QStringLiteral("/thumbnails");

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphwork 95 album_fill"));
  const QStringList options = application.arguments();
  if (options.size() < 2) {
    std::fprintf(stderr,
                 "usage: album_fill DIR [--make-wallpapers N] [--make-library MB] [--runs N] [--filter 1|2|3] "
                 "[--in-process] [--helpers N] [--self-helpers] [--snapshot FILE.png]\n");
    return 2;
  }
  auto optionValue = [&options](const char* name, int fallback) {
    const qsizetype at = options.indexOf(QString::fromLatin1(name));
    return at > 0 ? options.value(at + 1).toInt() : fallback;
  };
  const QString folder = QDir(options[1]).absolutePath();
  if (const int wallpapers = optionValue("--make-wallpapers", 0); wallpapers > 0) {
    // Made by a process of their own, so that their memory is not counted.
    if (options.contains(QStringLiteral("--only-make"))) {
      makeWallpapers(folder, wallpapers);
      return 0;
    }
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(QApplication::applicationFilePath(), {folder, QStringLiteral("--make-wallpapers"),
                                                      QString::number(wallpapers), QStringLiteral("--only-make")});
    if (!maker.waitForFinished(-1) || maker.exitCode() != 0) return 1;
  }

  if (const int megabytes = optionValue("--make-library", 0);
      megabytes > 0 && makeLargeLibrary(folder, megabytes).isEmpty())
    return 1;

  (void)gw::imaging::initialiseLimits();
  const bool inProcess = options.contains(QStringLiteral("--in-process"));
  const int filter = optionValue("--filter", 3);
  const auto mode = filter >= 1 && filter <= 3 ? gw::FilterMode(filter) : gw::FilterMode::AllFiles;
  const int runs = std::max(1, optionValue("--runs", 5));
  gw::HelperPoolOptions poolOptions;
  poolOptions.helpers = optionValue("--helpers", 0);
  poolOptions.startAtOnce = true;  // as the album's own pool
#ifdef GLYPHWORK_PROGRAM
  // The program's own helpers (its options module), unless told to use
  // this program's copy of the helper loop.
  if (!options.contains(QStringLiteral("--self-helpers")) && QFileInfo::exists(QStringLiteral(GLYPHWORK_PROGRAM))) {
    poolOptions.program = QStringLiteral(GLYPHWORK_PROGRAM);
    poolOptions.arguments = QStringList{gw::kThumbnailHelperArgument};
  }
#endif

  gw::ScriptedPrompter prompter;
  gw::Desktop desktop;
  gw::SharedValues values;
  values.appFolder = gw::withTrailingSlash(QApplication::applicationDirPath());
  values.albumFolder = gw::withTrailingSlash(folder);
  gw::AppContext context{prompter, desktop, values};
  TimedArea area;
  gw::ThumbnailHelperPool* pool = nullptr;
  std::unique_ptr<gw::ThumbnailSource> source;
  if (inProcess) {
    source = std::make_unique<gw::InProcessThumbnails>();
  } else {
    auto owned = std::make_unique<gw::ThumbnailHelperPool>(poolOptions);
    pool = owned.get();
    source = std::move(owned);
  }
  gw::AlbumController controller(context, area, std::move(source));
  area.attach(controller);
  area.show();

  // The window's responsiveness: the longest time between two ticks of a
  // 10 ms timer while the fills run.
  QElapsedTimer sinceTick;
  qint64 longestPause = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { longestPause = std::max(longestPause, sinceTick.restart()); });

  // The bytes the helpers have read so far, and this process with them.
  auto helpersBytesRead = [&] {
    qint64 total = 0;
    if (pool)
      for (qint64 pid : pool->helperProcessIds()) total += bytesRead(pid);
    return total;
  };
  auto ourBytesRead = [&] { return bytesRead(QCoreApplication::applicationPid()) + helpersBytesRead(); };
  const qint64 bytesBeforeFirst = ourBytesRead();
  const qint64 helperBytesBeforeFirst = helpersBytesRead();
  area.clock.start();
  controller.applyFilter(mode);  // the listing, then DisplayImages
  const qint64 firstTotalNs = area.clock.nsecsElapsed();
  const double listingMs = double(area.fillStartedNs) / 1e6;
  const qint64 firstFill = (firstTotalNs - area.fillStartedNs) / 1000000;
  const qint64 firstBytes = ourBytesRead() - bytesBeforeFirst;
  const qint64 firstHelperBytes = helpersBytesRead() - helperBytesBeforeFirst;

  auto timedFill = [&] {
    ticker.start(10);
    sinceTick.start();
    QElapsedTimer clock;
    clock.start();
    controller.ResetPage();
    controller.DisplayImages();
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    return elapsed;
  };

  QStringList shown;
  for (const QString& path : values.slotFiles)
    if (!path.isEmpty()) shown << path;
  // CPU time of this process and its helpers, for a figure the machine's
  // other load changes less than wall time.
  auto ourCpu = [&] {
    qint64 total = cpuMilliseconds(QCoreApplication::applicationPid());
    if (pool)
      for (qint64 pid : pool->helperProcessIds()) total += cpuMilliseconds(pid);
    return total;
  };
  // A program whose time stamps change is read again by the next fill.
  const QString program = mode == gw::FilterMode::ProgramsAndLibraries ? controller.programs().selected() : QString();
  auto touchProgram = [&program] {
    if (!program.isEmpty()) (void)::utimensat(AT_FDCWD, QFile::encodeName(program).constData(), nullptr, 0);
  };
  QList<qint64> cold, warm, vips, coldCpu, vipsCpu, vipsPeaks, replacedInRun, coldBytes, warmBytes, coldHelperBytes,
      warmHelperBytes;
  for (int run = 0; run < runs; ++run) {
    const qint64 childrenBefore = childrenCpuMilliseconds();
    if (const PeerRun theirs = vipsThumbnails(shown); theirs.wallMs >= 0) {
      vips << theirs.wallMs;
      vipsPeaks << theirs.peakKilobytes;
      vipsCpu << childrenCpuMilliseconds() - childrenBefore;
    }
    QDir(thumbnails).removeRecursively();
    const qint64 cpuBefore = ourCpu();
    const int replacedBefore = pool ? pool->replacedHelpers() : 0;
    touchProgram();
    const qint64 bytesBefore = ourBytesRead(), helperBytesBefore = helpersBytesRead();
    cold << timedFill();
    coldBytes << ourBytesRead() - bytesBefore;
    coldHelperBytes << helpersBytesRead() - helperBytesBefore;
    coldCpu << ourCpu() - cpuBefore;
    replacedInRun << (pool ? pool->replacedHelpers() - replacedBefore : 0);
  }
  for (int run = 0; run < runs; ++run) {
    const qint64 bytesBefore = ourBytesRead(), helperBytesBefore = helpersBytesRead();
    warm << timedFill();
    warmBytes << ourBytesRead() - bytesBefore;
    warmHelperBytes << helpersBytesRead() - helperBytesBefore;
  }

  int filled = 0;
  for (int slot = 0; slot < gw::kSlotCount; ++slot)
    if (controller.slotShown(slot)) ++filled;
  qint64 peak = peakKilobytes(QStringLiteral("self"));
  const qint64 windowPeak = peak;
  QStringList helperPeaks;
  if (pool)
    for (qint64 pid : pool->helperProcessIds()) {
      const qint64 helperPeak = peakKilobytes(QString::number(pid));
      peak += helperPeak;
      helperPeaks << QString::number(helperPeak / 1024);
    }
  if (const qsizetype snapshotAt = options.indexOf(QStringLiteral("--snapshot")); snapshotAt > 0) {
    controller.slotPressed(0, Qt::LeftButton, {});
    area.grab().save(options.value(snapshotAt + 1));
  }
  const qint64 coldMedian = median(cold), warmMedian = median(warm), vipsMedian = median(vips);
  auto list = [](const QList<qint64>& values) {
    QStringList texts;
    for (qint64 value : values) texts << QString::number(value);
    return texts.join(' ');
  };
  std::printf("folder: %s (%d entries)\n", qPrintable(values.albumFolder), controller.listing().count());
  std::printf("count line: %s\n", qPrintable(area.countLine()->text()));
  std::printf("listing (filter command to the start of the fill): %.2f ms\n", listingMs);
  std::printf("first fill (helpers starting, empty thumbnail cache): %lld ms\n", firstFill);
  std::printf("cold fill (helpers running, empty thumbnail cache): median %lld ms of %d (%s)\n", coldMedian, runs,
              qPrintable(list(cold)));
  std::printf("slowest cold fill: %lld ms; helpers replaced in each cold fill: %s\n",
              cold.isEmpty() ? -1LL : *std::max_element(cold.begin(), cold.end()), qPrintable(list(replacedInRun)));
  std::printf("cold fill CPU time (this process + helpers): median %lld ms\n", median(coldCpu));
  if (!program.isEmpty()) std::printf("program touched before each cold fill: %s\n", qPrintable(program));
  std::printf(
      "bytes read (this process + helpers; the helpers alone): first fill %lld; %lld, cold fill median %lld; %lld, "
      "warm fill median %lld; %lld\n",
      firstBytes, firstHelperBytes, median(coldBytes), median(coldHelperBytes), median(warmBytes),
      median(warmHelperBytes));
  std::printf("warm fill (every thumbnail in the cache): median %lld ms of %d (%s)\n", warmMedian, runs,
              qPrintable(list(warm)));
  if (vips.isEmpty()) {
    std::printf("six parallel vipsthumbnail processes: skipped (no vipsthumbnail)\n");
  } else {
    std::printf("six parallel vipsthumbnail processes (-s 32, %lld files): median %lld ms of %d (%s)\n",
                qlonglong(shown.size()), vipsMedian, runs, qPrintable(list(vips)));
    std::printf("vipsthumbnail CPU time: median %lld ms\n", median(vipsCpu));
    std::printf("vipsthumbnail peak memory (the six processes' peaks added up): median %lld MB\n",
                median(vipsPeaks) / 1024);
    std::printf("ratio cold fill / vipsthumbnail: %s (first fill: %s; CPU time: %s)\n",
                qPrintable(ratio(coldMedian, vipsMedian)), qPrintable(ratio(firstFill, vipsMedian)),
                qPrintable(ratio(median(coldCpu), median(vipsCpu))));
  }
  std::printf("slots filled: %d\n", filled);
  std::printf("longest pause of window events during the fills: %lld ms\n", longestPause);
  if (pool) {
    std::printf(
        "helpers: %d (memory share %llu MB each; peak MB each: %s), replaced: %d, entries made again under a "
        "larger limit: %d%s\n",
        pool->helperCount(), pool->memoryBytesPerHelper() >> 20, qPrintable(helperPeaks.join(' ')),
        pool->replacedHelpers(), pool->largePictureRetries(), pool->inProcess() ? " (gave up: in-process)" : "");
  } else {
    std::printf("helpers: none (in-process)\n");
  }
  std::printf("peak memory (this process %lld MB + helpers): %lld MB\n", windowPeak / 1024, peak / 1024);
  if (!vipsPeaks.isEmpty())
    std::printf("ratio peak memory / vipsthumbnail's: %s\n", qPrintable(ratio(peak, median(vipsPeaks))));
  return 0;
}
