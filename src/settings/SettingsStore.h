#pragma once
// The settings file behind clsRegistryAgent: one INI file reached through
// QSettings, with sections addressed by registry-style key paths and every
// section and value name matched without regard to case (the spelling first
// written is kept).
//
// Key paths below the settings root become the file's sections ("[Album]");
// any other key path is kept under "%machine", and the classes root under
// "%classes", so that no operation is refused for its path.
//
// Every change is on disk when the call returns, written through a
// temporary file and a rename. A file that is damaged in part (NUL bytes,
// lines that make no sense) is moved aside to "settings.ini.bad" (".bad.2",
// ... when that exists) before the first change, and every line that could
// be read from it is carried over. A file that cannot be read, that is not
// a regular file (a folder, a named pipe, a device; never opened for its
// text), that is too large, or in which nothing is settings text is never
// replaced in this run: its settings are held in memory from then on
// (HeldSettings.h), changes to them reported as CannotOpen.

#include <QString>

namespace gw::settings {

enum class RegistryRoot { LocalMachine, ClassesRoot };

// $XDG_CONFIG_HOME/Glyphwork 95/settings.ini (~/.config when unset),
// worked out at each call; empty when there is no home (nothing is kept).
QString settingsFilePath();

class SettingsStore {
 public:
  SettingsStore();  // the user's settings file
  explicit SettingsStore(QString path);

  const QString& path() const { return path_; }

  struct Reading {
    qint32 status = 0;  // a code of RegistryStatus.h
    QString text;
  };

  // A missing section is created; a missing value gives NotFound.
  Reading readValue(RegistryRoot root, const QString& keyPath, const QString& name) const;
  qint32 writeValue(RegistryRoot root, const QString& keyPath, const QString& name, const QString& text) const;
  qint32 openSection(RegistryRoot root, const QString& keyPath) const;
  qint32 removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const;
  // Removes the sub-section subKey of keyPath with everything below it.
  qint32 removeSection(RegistryRoot root, const QString& keyPath, const QString& subKey) const;

 private:
  QString path_;
};

}  // namespace gw::settings
