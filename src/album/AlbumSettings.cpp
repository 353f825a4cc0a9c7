/*
 * Passes the album's settings straight through to the settings store and keeps no copy.
 */
#include "album/AlbumSettings.h"

#include "settings/Settings.h"

namespace gw::albumsettings {

FilterMode storedFilter() {
  const qint64 stored = settings::readInteger(settings::FileExtension);
  // The range is checked before the cast. FilterMode's numbers are the stored form, so renumbering
  // them changes what existing settings mean.
  return stored < 1 || stored > 4 ? FilterMode::AllFiles : FilterMode(stored);
}

QString storedPattern() { return settings::read(settings::FilesPattern); }

void storeFilter(FilterMode mode) { settings::write(settings::FileExtension, qint64(mode)); }

void storePattern(const QString& pattern) { settings::write(settings::FilesPattern, pattern); }

void storeAlbumFolder(const QString& folder) { settings::write(settings::ThumbnailsDirWrite, folder); }

}  // namespace gw::albumsettings
