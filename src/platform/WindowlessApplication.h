#pragma once
// The Qt application of a process that shows no window: the helper modes
// and the script options. Qt SVG draws text only under a GUI application
// (it ends the process on the first text element otherwise), and these are
// the processes that render the scalable pictures from outside: so each
// runs a GUI application, on the offscreen platform unless it writes at
// the depth of a display it has.
//
// Qt is given an argument list of its own: the platform and its theme are
// set there, so neither a display in the environment nor QT_QPA_PLATFORM
// nor a desktop's platform theme (which may load a whole toolkit) picks
// them, and no argument of the command line is taken for one of Qt's.

#include <QGuiApplication>
#include <QStringList>
#include <array>

namespace gw {

enum class WindowlessPlatform {
  Offscreen,  // no display: fonts from fontconfig, no connection to any server
  Display,    // the session's own platform (its screen's depth), else offscreen
              // when its display cannot be reached
};

class WindowlessApplication {
 public:
  // programName: argv[0] of the process (it stays Qt's application path).
  WindowlessApplication(char* programName, WindowlessPlatform platform);
  ~WindowlessApplication();
  WindowlessApplication(const WindowlessApplication&) = delete;
  WindowlessApplication& operator=(const WindowlessApplication&) = delete;

 private:
  WindowlessPlatform platform_;
  QByteArray platformNames_;  // the platforms Qt tries, in order
  std::array<char*, 6> argv_;
  int argc_;
  QtMessageHandler handlerBeforeStart_;  // restored once the application has started
  QGuiApplication application_;
};

// The command line as QCoreApplication::arguments() gives it (program
// first), read from main()'s arguments.
QStringList commandLineOf(int argc, char** argv);

}  // namespace gw
