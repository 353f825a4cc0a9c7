/*
 * Tells a Wayland session from a Wayland window platform: a program under XWayland can have the
 * first without the second.
 */
#include "platform/DesktopSession.h"

#include <QGuiApplication>

namespace gw {

bool isWaylandSession(const QString& waylandDisplay, const QString& sessionType) {
  return !waylandDisplay.isEmpty() || sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

bool isWaylandSession() {
  return isWaylandSession(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE"));
}

bool isWaylandPlatform(const QString& platformName) {
  // "wayland", "wayland-egl", "wayland-brcm", ...
  return platformName.startsWith(QLatin1String("wayland"));
}

bool isWaylandPlatform() {
  // Without a QGuiApplication the answer is false, and the platform name is not asked for.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         isWaylandPlatform(QGuiApplication::platformName());
}

}  // namespace gw
