/*
 * Gives a screen depth by taking the first source that has one, the forced depth, the environment
 * variable or the primary screen, and capping it; the rest counts beeps or hands over to Qt.
 */
#include "platform/Desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QGuiApplication>
#include <QScreen>

namespace gw {

void Desktop::beep() { ++beeps_; }

namespace {

// The colours a screen shows: 32-bit pixels (Wayland, many X servers) carry
// 24 bits of colour and a padding or alpha byte.
constexpr int kMostColourBits = 24;

int shownDepth(int depth) { return depth > kMostColourBits ? kMostColourBits : depth; }

int measuredDepth() {
  bool ok = false;
  const int fromEnvironment = qEnvironmentVariableIntValue("GLYPHWORK_SCREEN_DEPTH", &ok);
  // Taken before the application check, so it also works without a window system; 32 here still
  // ends as 24.
  if (ok) return fromEnvironment;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 0;
}

}  // namespace

int Desktop::screenDepth() const { return shownDepth(forcedDepth_ ? *forcedDepth_ : measuredDepth()); }

int Desktop::writerDepth() const { return screenDepth(); }

void Desktop::letEventsRun() { QCoreApplication::processEvents(); }

bool Desktop::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

BusyPointer::BusyPointer() {
  // Qt stacks override cursors, so nested objects each add one and remove one.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}

}  // namespace gw
