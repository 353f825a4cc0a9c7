#pragma once
// The values a fresh installation starts with (a usable palette, the
// brushes, the grid): when the user has no settings file yet, the values of
// an INI file shipped with the program are written into the settings, as
// an installer would. Later starts leave the settings alone.

#include <QString>

namespace gw::settings {

// Returns the number of values written: 0 when a settings file exists
// already or initialFile cannot be read.
int seedInitialSettings(const QString& initialFile);

}  // namespace gw::settings
