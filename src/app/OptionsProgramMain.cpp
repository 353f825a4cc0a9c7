// The options program: the script options and the helper modes, run
// without a window. It links only what they use, so they start without
// loading the window, printing and scanner libraries. The launcher starts
// it for every option it does not answer itself.

#include <QTextStream>
#include <cstdio>
#include <optional>

#include "album/ThumbnailHelper.h"
#include "convert/CommandLineHelp.h"
#include "convert/ScriptConversion.h"
#include "icons/IconCommandLine.h"
#include "icons/IconDecodeService.h"
#include "icons/IconSetCommandLine.h"
#include "imaging/ImagingLimits.h"
#include "platform/ContainedCommand.h"
#include "platform/Desktop.h"
#include "platform/WindowlessApplication.h"

namespace {

const QString kApplicationName = QStringLiteral("Glyphwork 95");

bool hasDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"); }

// The options that write at the display's colour depth when there is one.
bool writesAtDisplayDepth(const QByteArray& option) {
  return option == "--convert" || option == "--extract-icon" || option == "--extract-all-icons";
}

// Every option and helper mode runs under a GUI application, so that a
// scalable picture it renders has its text: on the display's platform for
// an option that writes at the display's depth when there is a display, on
// the offscreen platform otherwise (WindowlessApplication.h).
int runWithoutWindow(int argc, char** argv) {
  const QStringList arguments = gw::commandLineOf(argc, argv);
  const bool atDisplayDepth = hasDisplay() && writesAtDisplayDepth(argv[1]);
  const gw::WindowlessApplication application(
      argv[0], atDisplayDepth ? gw::WindowlessPlatform::Display : gw::WindowlessPlatform::Offscreen);
  QCoreApplication::setApplicationName(kApplicationName);
  gw::imaging::initialiseLimits();
  // The album's thumbnail helper processes are this program in helper mode.
  if (const std::optional<int> code = gw::runThumbnailHelper(arguments)) return *code;
  // Every other file from outside is decoded by this program in its decoding helper mode.
  if (const std::optional<int> code = gw::runDecodeHelperWithIcons(arguments)) return *code;
  QTextStream out(stdout);
  QTextStream err(stderr);
  if (arguments.value(1) == QLatin1String("--help")) return gw::runCommandLineHelp(arguments.mid(2), out, err);
  // The conversion decodes its source in a contained process: a reader that
  // dies on it costs this run only.
  if (arguments.value(1) == QLatin1String("--convert"))
    return gw::runContainedCommand(
        out, err, arguments,
        [&arguments](QTextStream& childOut, QTextStream& childErr) {
          gw::Desktop desktop;
          return gw::convertFromCommandLine(arguments.mid(2), childOut, childErr, desktop.writerDepth());
        },
        arguments.value(2), 1);
  if (const std::optional<int> code = gw::runIconCommandLine(arguments, out, err)) return *code;
  if (const std::optional<int> code = gw::runIconSetCommandLine(arguments, out, err)) return *code;
  std::fprintf(stderr, "glyphwork: unknown option %s (glyphwork --help lists the options)\n",
               qPrintable(arguments.value(1)));
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return runWithoutWindow(argc, argv); }
