#pragma once
// Every window that remembers its place keeps it in "Left" and "Top" of its
// own section, in twips.

#include <QLatin1String>
#include <QPoint>

namespace gw::settings {

// The stored position in pixels (absent values give 0, 0).
QPoint readWindowPosition(QLatin1String section);
void writeWindowPosition(QLatin1String section, QPoint pixels);

}  // namespace gw::settings
