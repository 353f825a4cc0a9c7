#include "widgets/GlobalPositions.h"

#include <QGuiApplication>

namespace gw {

bool platformGivesGlobalPositions() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace gw
