// Glyphwork 95: the script options and helper modes run without a window;
// otherwise the main window "Image Browser" starts and the program runs
// until it is closed.

#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

#include "album/ThumbnailHelper.h"
#include "app/Album.h"
#include "app/ProgramWindows.h"
#include "convert/ScriptConversion.h"
#include "icons/IconCommandLine.h"
#include "icons/IconSetCommandLine.h"
#include "imaging/ImagingLimits.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "settings/InitialSettings.h"

namespace {

const QString kApplicationName = QStringLiteral("Glyphwork 95");

bool hasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Options ("--info FILE", ...) and the thumbnail helper mode open no window.
// The helpers and a session without a display run under a core
// application; otherwise a GUI application lets the options write at the
// display's colour depth.
std::optional<int> runWithoutWindow(int& argc, char** argv) {
  if (argc < 2 || !QByteArray(argv[1]).startsWith("--")) return std::nullopt;
  const bool helperMode = QString::fromLocal8Bit(argv[1]) == gw::kThumbnailHelperArgument;
  std::unique_ptr<QCoreApplication> application;
  if (hasDisplay() && !helperMode)
    application = std::make_unique<QGuiApplication>(argc, argv);
  else
    application = std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(kApplicationName);
  gw::imaging::initialiseLimits();
  const QStringList arguments = QCoreApplication::arguments();
  // The album's thumbnail helper processes are this program in helper mode.
  if (const std::optional<int> code = gw::runThumbnailHelper(arguments)) return code;
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (arguments.value(1) == QLatin1String("--help")) {
    const std::optional<int> code = gw::runIconCommandLine(arguments, out, err);
    out << gw::iconSetCommandLineUsage() << gw::scriptConversionUsage() << Qt::endl;
    return code.value_or(0);
  }
  if (arguments.value(1) == QLatin1String("--convert")) {
    gw::Desktop desktop;
    return gw::convertFromCommandLine(arguments.mid(2), out, err, desktop.writerDepth());
  }
  if (const std::optional<int> code = gw::runIconCommandLine(arguments, out, err)) return code;
  if (const std::optional<int> code = gw::runIconSetCommandLine(arguments, out, err)) return code;
  std::fprintf(stderr, "glyphwork: unknown option %s (glyphwork --help lists the options)\n",
               qPrintable(arguments.value(1)));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = runWithoutWindow(argc, argv)) return *code;

  QApplication application(argc, argv);
  QApplication::setApplicationName(kApplicationName);
  QApplication::setDesktopFileName(QStringLiteral("glyphwork95"));
  QApplication::setWindowIcon(QIcon(gw::findAppFolder() + QStringLiteral("about/logo.png")));
  // The program ends when its main window closes, never because the last
  // visible window did (the main window hides during a screen capture).
  QApplication::setQuitOnLastWindowClosed(false);

  // Without its limits in force Magick++ is left unused; Qt image I/O still
  // reads the common formats.
  if (const gw::Status limits = gw::imaging::initialiseLimits(); !limits.ok())
    qWarning("Glyphwork 95: %s", qPrintable(limits.failure().text));

  // A first start takes the shipped palette, brushes and grid.
  gw::settings::seedInitialSettings(gw::findAppFolder() + QStringLiteral("initial-settings.ini"));

  gw::ProgramWindows windows;
  gw::Album& album = windows.album();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) album.values().commandLineFile = QFileInfo(arguments.at(1)).absoluteFilePath();

  if (windows.start() == gw::StartupResult::EndProgram || album.closed()) return 0;
  return QApplication::exec();
}
