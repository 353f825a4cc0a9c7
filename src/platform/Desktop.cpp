#include "platform/Desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QGuiApplication>
#include <QScreen>

namespace gw {

void Desktop::beep() { ++beeps_; }

int Desktop::screenDepth() const {
  if (forcedDepth_) return *forcedDepth_;
  bool ok = false;
  const int fromEnvironment = qEnvironmentVariableIntValue("GLYPHWORK_SCREEN_DEPTH", &ok);
  if (ok) return fromEnvironment;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 0;
}

int Desktop::writerDepth() const {
  const int depth = screenDepth();
  return depth > 24 ? 24 : depth;
}

void Desktop::letEventsRun() { QCoreApplication::processEvents(); }

bool Desktop::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

BusyPointer::BusyPointer() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}

}  // namespace gw
