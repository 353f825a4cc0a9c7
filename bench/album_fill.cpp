// album_fill DIR [--filter 1|2|3] [--in-process] [--helpers N] [--snapshot FILE.png]
//
// Builds the album's client area offscreen on DIR, runs the filter command
// (filter 3, "Show &All Files", unless told otherwise; 2 shows the
// icons of the first program or library), which lists the
// folder and fills the first page pair through the album's own code, and
// prints the listing time, the fill's wall time, the slots filled, the
// longest pause of the window's events during the fill and the peak memory
// (this process plus every thumbnail helper). The program is its own
// thumbnail helper, as the real program is.

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cstdio>

#include "album/AlbumClientArea.h"
#include "album/AlbumController.h"
#include "album/InProcessThumbnails.h"
#include "album/ThumbnailHelper.h"
#include "album/ThumbnailHelperPool.h"
#include "imaging/ImagingLimits.h"
#include "imaging/magick/MagickLibraryBackend.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/ScriptedPrompter.h"

namespace {

// The peak resident size of a process in kB ("VmHWM" of /proc/PID/status).
qint64 peakKilobytes(const QString& pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gw::imaging::useLinkedMagickBackend();
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> helper = gw::runThumbnailHelper(args)) return *helper;

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphwork 95 album_fill"));
  const QStringList options = application.arguments();
  if (options.size() < 2) {
    std::fprintf(stderr, "usage: album_fill DIR [--filter 1|2|3] [--in-process] [--helpers N]\n");
    return 2;
  }
  (void)gw::imaging::initialiseLimits();
  const bool inProcess = options.contains(QStringLiteral("--in-process"));
  const int filterAt = int(options.indexOf(QStringLiteral("--filter")));
  const int filter = filterAt > 0 ? options.value(filterAt + 1).toInt() : 3;
  const auto mode = filter >= 1 && filter <= 3 ? gw::FilterMode(filter) : gw::FilterMode::AllFiles;
  const int helpersAt = int(options.indexOf(QStringLiteral("--helpers")));
  gw::HelperPoolOptions poolOptions;
  if (helpersAt > 0) poolOptions.helpers = options.value(helpersAt + 1).toInt();

  gw::ScriptedPrompter prompter;
  gw::Desktop desktop;
  gw::SharedValues values;
  values.appFolder = gw::withTrailingSlash(QApplication::applicationDirPath());
  values.albumFolder = gw::withTrailingSlash(QDir(options[1]).absolutePath());
  gw::AppContext context{prompter, desktop, values};
  gw::AlbumClientArea area;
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
  // 10 ms timer while the fill runs.
  QElapsedTimer sinceTick;
  qint64 longestPause = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, sinceTick.restart());
  });

  QElapsedTimer clock;
  clock.start();
  controller.applyFilter(mode);  // the listing, then DisplayImages
  const qint64 total = clock.elapsed();

  // The fill alone, again, with the helpers already running.
  ticker.start(10);
  sinceTick.start();
  clock.restart();
  controller.ResetPage();
  controller.DisplayImages();
  const qint64 fill = clock.elapsed();
  ticker.stop();

  int filled = 0;
  for (int slot = 0; slot < gw::kSlotCount; ++slot)
    if (controller.slotShown(slot)) ++filled;
  qint64 peak = peakKilobytes(QStringLiteral("self"));
  QStringList helperPeaks;
  if (pool)
    for (qint64 pid : pool->helperProcessIds()) {
      const qint64 helperPeak = peakKilobytes(QString::number(pid));
      peak += helperPeak;
      helperPeaks << QString::number(helperPeak / 1024);
    }
  const int snapshotAt = int(options.indexOf(QStringLiteral("--snapshot")));
  if (snapshotAt > 0) {
    controller.slotPressed(0, Qt::LeftButton, {});
    area.grab().save(options.value(snapshotAt + 1));
  }
  std::printf("folder: %s (%d entries)\n", qPrintable(values.albumFolder), controller.listing().count());
  std::printf("count line: %s\n", qPrintable(area.countLine()->text()));
  std::printf("first fill (listing + DisplayImages, helpers starting): %lld ms\n", total);
  std::printf("DisplayImages wall time: %lld ms\n", fill);
  std::printf("slots filled: %d\n", filled);
  std::printf("longest pause of window events during the fill: %lld ms\n", longestPause);
  std::printf("helpers: %s (peak MB each: %s)\n", pool ? qPrintable(QString::number(pool->helperCount())) : "none",
              qPrintable(helperPeaks.join(' ')));
  std::printf("peak memory (this process + helpers): %lld MB\n", peak / 1024);
  return 0;
}
