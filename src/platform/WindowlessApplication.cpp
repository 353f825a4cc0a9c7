#include "platform/WindowlessApplication.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

#include "platform/DesktopSession.h"

namespace gw {

namespace {

// A process without windows takes no typed text: no input method is
// loaded on the offscreen platform. The session's (QT_IM_MODULE, which the
// helpers inherit from the window program) would be loaded by every
// helper, and would connect to its daemon over the session bus.
WindowlessPlatform withoutInputMethod(WindowlessPlatform platform) {
  if (platform == WindowlessPlatform::Offscreen) qunsetenv("QT_IM_MODULE");
  return platform;
}

// The platforms Qt tries in turn. The session's is the one Qt would pick
// itself; offscreen follows it, so that a display named in the environment
// that cannot be reached (a session that has ended, a remote login) costs
// the display's depth, not the run: Qt ends the process when no platform
// in its list starts.
QByteArray platformNamesOf(WindowlessPlatform platform) {
  if (platform == WindowlessPlatform::Offscreen) return QByteArrayLiteral("offscreen");
  QByteArray session = qgetenv("QT_QPA_PLATFORM");
  if (session.isEmpty()) session = isWaylandSession() ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("xcb");
  return session + QByteArrayLiteral(";offscreen");
}

// Qt reorders this list as it reads it, and never writes into its strings.
std::array<char*, 6> qtArguments(char* programName, WindowlessPlatform platform, QByteArray& platformNames) {
  if (platform == WindowlessPlatform::Display)
    return {programName, const_cast<char*>("-platform"), platformNames.data(), nullptr};
  return {programName,
          const_cast<char*>("-platform"),
          platformNames.data(),
          const_cast<char*>("-platformtheme"),
          const_cast<char*>("offscreen"),
          nullptr};
}

int countOf(const std::array<char*, 6>& arguments) {
  int count = 0;
  while (arguments[size_t(count)]) ++count;
  return count;
}

// As a GUI application starts, Qt looks for a sandbox's marker in the
// runtime folder and, where XDG_RUNTIME_DIR is not set (a cron job, a
// service), says so on standard error: noise in the output of a script
// option, which says nothing there on success. That notice is dropped;
// any other message is written as Qt's own handler writes it.
void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

WindowlessApplication::WindowlessApplication(char* programName, WindowlessPlatform platform)
    : platform_(withoutInputMethod(platform)),
      platformNames_(platformNamesOf(platform_)),
      argv_(qtArguments(programName, platform_, platformNames_)),
      argc_(countOf(argv_)),
      handlerBeforeStart_(qInstallMessageHandler(withoutRuntimeFolderNotice)),
      application_(argc_, argv_.data()) {
  qInstallMessageHandler(handlerBeforeStart_);
}

// Qt's font database, as the application ends, destroys fontconfig's
// current configuration, and asking for it first loads the whole of it
// (its XML files and font caches: a few milliseconds) in a process that
// drew no text. So an empty configuration is made current here, for Qt to
// destroy; one that text was drawn with is released by the swap.
WindowlessApplication::~WindowlessApplication() {
  FcConfig* empty = FcConfigCreate();
  if (!empty) return;
  FcConfigSetCurrent(empty);
  FcConfigDestroy(empty);  // the current configuration holds its own reference
}

QStringList commandLineOf(int argc, char** argv) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace gw
