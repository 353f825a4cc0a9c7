/*
 * Copies the values of an INI file's sections through WriteSetting, but only when no settings file
 * exists at the start, so existing settings are not overwritten.
 */
#include "settings/InitialSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "settings/Settings.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsStore.h"

namespace gw::settings {

int seedInitialSettings(const QString& initialFile) {
  if (QFileInfo::exists(settingsFilePath()) || !QFileInfo(initialFile).isFile()) return 0;
  QSettings initial(initialFile, QSettings::IniFormat);
  if (initial.status() != QSettings::NoError) return 0;
  int written = 0;
  for (const QString& section : initial.childGroups()) {
    initial.beginGroup(section);
    // The loop variable does not hide the namespace, because lookup before :: ignores variables.
    // "Album" gives "\Software\Glyphwork 95\Album".
    const QString keyPath = QString(section::Root) + QLatin1Char('\\') + section;
    for (const QString& name : initial.childKeys()) {
      WriteSetting(keyPath, name, initial.value(name).toString());
      ++written;
    }
    initial.endGroup();
  }
  return written;
}

}  // namespace gw::settings
