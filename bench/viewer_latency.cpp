// viewer_latency: how long the window's events wait while the full picture
// viewer opens pictures that are slow or large to decode (a plain timing
// program). It makes a progressive JPEG of 10,000 scans and a 16000 x 16000
// PNG, opens each in the viewer and, while the decoding helper works, runs
// a 5 ms timer on the window thread: the figure is how late its ticks come
// (the longest wait of an event), and how long the decode took.
//
// viewer_latency [--cancel-after MS]: with --cancel-after, the viewer is
// closed that long after it opened, and the time until the helper is gone
// is reported too.

#include <signal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ScanBomb.h"
#include "ScriptedPrompter.h"
#include "imaging/magick/MagickLibraryBackend.h"
#include "imaging/heif/HeifFamilyLibraryBackend.h"
#include "platform/Desktop.h"
#include "platform/HelperExecutable.h"
#include "settings/AppContext.h"
#include "viewers/FullPictureViewer.h"

namespace {

constexpr int kTickMs = 5;

struct Figures {
  qint64 decodeMs = 0;
  qint64 worstWaitMs = 0;
  qint64 p99WaitMs = 0;
  int ticks = 0;
  bool shown = false;
  qint64 cancelMs = -1;
};

Figures openTimed(gw::FullPictureViewer& viewer, const QString& path, int cancelAfterMs) {
  Figures figures;
  std::vector<qint64> waits;
  QElapsedTimer clock;
  QElapsedTimer sinceTick;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    waits.push_back(std::max<qint64>(0, sinceTick.elapsed() - kTickMs));
    sinceTick.restart();
  });
  QEventLoop loop;
  QObject::connect(&viewer, &gw::FullPictureViewer::pictureLoaded, &loop, [&](bool shown) {
    figures.shown = shown;
    figures.decodeMs = clock.elapsed();
    loop.quit();
  });
  qint64 helper = 0;
  if (cancelAfterMs > 0)
    QTimer::singleShot(cancelAfterMs, &loop, [&] {
      helper = viewer.decodeProcessId();
      QElapsedTimer closing;
      closing.start();
      viewer.close();
      // The helper is gone once it can no longer be signalled.
      while (helper > 0 && ::kill(pid_t(helper), 0) == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      figures.cancelMs = closing.elapsed();
    });
  clock.start();
  sinceTick.start();
  tick.start(kTickMs);
  viewer.ShowFullPicture(path);
  loop.exec();
  tick.stop();
  figures.ticks = int(waits.size());
  std::sort(waits.begin(), waits.end());
  if (!waits.empty()) {
    figures.worstWaitMs = waits.back();
    figures.p99WaitMs = waits[size_t(double(waits.size() - 1) * 0.99)];
  }
  viewer.close();
  return figures;
}

void report(const char* what, const Figures& figures) {
  std::printf("%-34s decode %6lld ms  shown %-3s  ticks %6d  worst event wait %5lld ms  p99 %4lld ms", what,
              static_cast<long long>(figures.decodeMs), figures.shown ? "yes" : "no", figures.ticks,
              static_cast<long long>(figures.worstWaitMs), static_cast<long long>(figures.p99WaitMs));
  if (figures.cancelMs >= 0) std::printf("  closed, helper gone in %lld ms", static_cast<long long>(figures.cancelMs));
  std::printf("\n");
}

QString writeLargePng(const QString& folder) {
  QImage picture(16000, 16000, QImage::Format_Grayscale8);
  picture.fill(128);
  for (int y = 0; y < picture.height(); y += 97) std::fill_n(picture.scanLine(y), picture.width(), uchar(20));
  const QString path = folder + QStringLiteral("/large-16000.png");
  QImageWriter writer(path, "png");
  writer.setCompression(1);
  writer.write(picture);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphwork 95"));
  gw::imaging::useLinkedMagickBackend();
  gw::imaging::useLinkedHeifFamilyBackend();
  gw::useHelperExecutable(QString::fromUtf8(GLYPHWORK_PROGRAM));
  const QStringList arguments = QApplication::arguments();
  const int cancelAfter = arguments.value(1) == QLatin1String("--cancel-after") ? arguments.value(2).toInt() : 0;

  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + QStringLiteral("/config")));
  const QString bomb = folder.filePath(QStringLiteral("scan-bomb.jpg"));
  QFile bombFile(bomb);
  if (!bombFile.open(QIODevice::WriteOnly) || bombFile.write(gw::test::scanBombJpeg(QSize(2048, 2048), 10000)) <= 0)
    return 1;
  bombFile.close();
  std::printf("scan-bomb JPEG: 10,000 scans, 2048 x 2048, %lld bytes\n", static_cast<long long>(bombFile.size()));
  const QString large = writeLargePng(folder.path());
  std::printf("large PNG: 16000 x 16000 grey, %lld bytes\n", static_cast<long long>(QFile(large).size()));

  gw::ScriptedPrompter prompter;
  gw::Desktop desktop;
  gw::SharedValues values;
  gw::AppContext context{prompter, desktop, values};
  gw::FullPictureViewer viewer(context);
  report("scan-bomb JPEG", openTimed(viewer, bomb, cancelAfter));
  report("16000 x 16000 PNG", openTimed(viewer, large, cancelAfter));
  for (const auto& call : prompter.calls()) std::printf("message: %s\n", qPrintable(call.text));
  return 0;
}
