#include "app/WindowProgram.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "app/Album.h"
#include "app/ProgramWindows.h"
#include "imaging/ImagingLimits.h"
#include "platform/Paths.h"
#include "settings/InitialSettings.h"

namespace gw {

int runWindowProgram(int& argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Glyphwork 95"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.glyphwork95.Glyphwork95"));
  QApplication::setWindowIcon(QIcon(findAppFolder() + QStringLiteral("about/logo.png")));
  // The program ends when its main window closes, never because the last
  // visible window did (the main window hides during a screen capture).
  QApplication::setQuitOnLastWindowClosed(false);

  // Without its limits in force Magick++ is left unused; Qt image I/O still
  // reads the common formats.
  if (const Status limits = imaging::initialiseLimits(); !limits.ok())
    qWarning("Glyphwork 95: %s", qPrintable(limits.failure().text));

  // A first start takes the shipped palette, brushes and grid.
  settings::seedInitialSettings(findAppFolder() + QStringLiteral("initial-settings.ini"));

  ProgramWindows windows;
  Album& album = windows.album();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) album.values().commandLineFile = QFileInfo(arguments.at(1)).absoluteFilePath();

  if (windows.start() == StartupResult::EndProgram || album.closed()) return 0;
  return QApplication::exec();
}

}  // namespace gw
