#pragma once
// What the album keeps in the settings: its folder, the filter command in
// force and the pattern of "Show &Only...".

#include <QString>

#include "settings/SharedValues.h"

namespace gw::albumsettings {

// The stored filter command; 0 (absent) and anything that is no filter
// mean "Show &All Files".
FilterMode storedFilter();
QString storedPattern();
void storeFilter(FilterMode mode);
void storePattern(const QString& pattern);
void storeAlbumFolder(const QString& folder);

}  // namespace gw::albumsettings
