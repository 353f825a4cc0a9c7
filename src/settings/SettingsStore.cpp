#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Paths.h"
#include "platform/SafeReplace.h"
#include "settings/HeldSettings.h"
#include "settings/RegistryStatus.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileOnDisk.h"
#include "settings/SettingsKeys.h"

namespace gw::settings {

namespace {

QSettings::Format settingsFormat() {
  // Registered once per process. Qt does not fold case for custom formats
  // off Windows, so the store resolves spellings itself (SettingsKeys).
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("ini"), readSettingsDevice, writeSettingsDevice, Qt::CaseInsensitive);
  return format;
}

// A damaged file goes aside (under a name no earlier one has), and what
// could be read from it becomes the new file.
qint32 setAside(const QString& path, const QSettings::SettingsMap& recovered) {
  const QString aside = setAsideDamaged(path);
  if (aside.isEmpty()) return registry::CannotWrite;
  if (recovered.isEmpty()) return registry::Success;
  if (writeBytesSafely(path, formatSettingsText(recovered))) return registry::Success;
  // Nothing could be carried over: the file goes back as it was.
  std::error_code failed;
  std::filesystem::rename(QFile::encodeName(aside).toStdString(), QFile::encodeName(path).toStdString(), failed);
  return registry::CannotWrite;
}

// What the store works on: the values held in memory for the file, from
// the first time it is met as one not to replace for the rest of the run,
// or else the file as read.
struct WorkingCopy {
  std::shared_ptr<HeldSettings> held;
  std::shared_ptr<const ParsedSettingsFile> file;  // when nothing is held
};

WorkingCopy workingCopyOf(const QString& path) {
  if (std::shared_ptr<HeldSettings> held = heldSettings(path)) return {std::move(held), nullptr};
  std::shared_ptr<const ParsedSettingsFile> file = readParsedSettingsFile(path);
  if (!file->untouchable()) return {nullptr, std::move(file)};
  return {holdSettings(path, file->parsed.values, file->problem), nullptr};
}

// Makes the file ready to take a change: its folder exists, and it is sound
// (or has been set aside).
qint32 prepareForChange(const QString& path, const ParsedSettingsFile& file) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return registry::CannotWrite;
  if (file.state == SettingsFileText::State::Missing) return registry::Success;
  return file.parsed.damaged ? setAside(path, file.parsed.values) : registry::Success;
}

// The calls of QSettings that the edits make, on the values held in memory.
class HeldValues {
 public:
  explicit HeldValues(QSettings::SettingsMap& values) : values_(values) {}
  bool contains(const QString& key) const { return values_.contains(key); }
  QVariant value(const QString& key) const { return values_.value(key); }
  void setValue(const QString& key, const QVariant& value) { values_.insert(key, value); }
  // As QSettings removes a key: with every key below it.
  void remove(const QString& key) {
    const QString below = key + QLatin1Char('/');
    values_.remove(key);
    for (auto it = values_.lowerBound(below); it != values_.end() && it.key().startsWith(below);)
      it = values_.erase(it);
  }

 private:
  QSettings::SettingsMap& values_;
};

// One change, synced before returning; to the values held in memory when
// the file is not to be replaced, and then reported as not opened. The
// edit (called with the file's QSettings or the HeldValues, and the keys
// they hold) gives the result unless the change could not be put on disk.
template <class Edit>
qint32 change(const QString& path, const Edit& edit) {
  if (path.isEmpty()) return registry::CannotWrite;  // no home to keep settings in
  const WorkingCopy copy = workingCopyOf(path);
  if (copy.held) {
    copy.held->with([&](QSettings::SettingsMap& values) {
      HeldValues memory(values);
      edit(memory, values.keys());
    });
    return registry::CannotOpen;
  }
  if (const qint32 problem = prepareForChange(path, *copy.file)) return problem;
  QSettings file(path, settingsFormat());
  if (file.status() != QSettings::NoError) return registry::CannotWrite;
  const qint32 result = edit(file, file.allKeys());
  file.sync();
  // What this process parsed before is not read again, however alike the
  // new file looks.
  forgetParsedSettingsFile(path);
  if (file.status() != QSettings::NoError) return registry::CannotWrite;
  return result;
}

// Creates the section unless it exists; returns its stored spelling.
template <class Target>
QString ensureSection(Target& file, const QStringList& keys, const QStringList& levels) {
  const QString section = spelledLike(keys, levels);
  if (!sectionExists(keys, section)) file.setValue(section + QLatin1Char('/') + kSectionMarker, QString());
  return section;
}

// The value name of the section levels in values: nullopt when the section
// is missing.
std::optional<SettingsStore::Reading> lookUp(const QSettings::SettingsMap& values, const QStringList& levels,
                                             const QString& name) {
  const QStringList keys = values.keys();
  const QString key = spelledLike(keys, levels + QStringList{escapedName(name)});
  if (values.contains(key)) return SettingsStore::Reading{registry::Success, values.value(key).toString()};
  if (sectionExists(keys, spelledLike(keys, levels))) return SettingsStore::Reading{registry::NotFound, {}};
  return std::nullopt;
}

}  // namespace

QString settingsFilePath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || QDir::isRelativePath(config)) {
    const QString home = userHomeFolder();
    if (home.isEmpty()) return {};
    config = home + QStringLiteral("/.config");
  }
  return config + QStringLiteral("/Glyphwork 95/settings.ini");
}

SettingsStore::SettingsStore() : path_(settingsFilePath()) {}
SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}

SettingsStore::Reading SettingsStore::readValue(RegistryRoot root, const QString& keyPath, const QString& name) const {
  const QStringList levels = sectionLevels(root, keyPath);
  if (path_.isEmpty()) return {registry::CannotOpen, {}};
  {
    const WorkingCopy copy = workingCopyOf(path_);
    const std::optional<Reading> found =
        copy.held ? copy.held->with([&](const QSettings::SettingsMap& values) { return lookUp(values, levels, name); })
                  : lookUp(copy.file->parsed.values, levels, name);
    if (found) return *found;
  }
  // Reading from a missing section creates it, as opening a key does.
  const qint32 opened = openSection(root, keyPath);
  return {opened == registry::Success || heldSettings(path_) ? registry::NotFound : opened, {}};
}

qint32 SettingsStore::writeValue(RegistryRoot root, const QString& keyPath, const QString& name,
                                 const QString& text) const {
  const QStringList levels = sectionLevels(root, keyPath);
  return change(path_, [&](auto& file, const QStringList& keys) {
    ensureSection(file, keys, levels);
    file.setValue(spelledLike(keys, levels + QStringList{escapedName(name)}), text);
    return registry::Success;
  });
}

qint32 SettingsStore::openSection(RegistryRoot root, const QString& keyPath) const {
  const QStringList levels = sectionLevels(root, keyPath);
  return change(path_, [&](auto& file, const QStringList& keys) {
    ensureSection(file, keys, levels);
    return registry::Success;
  });
}

qint32 SettingsStore::removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const {
  const QStringList levels = sectionLevels(root, keyPath);
  return change(path_, [&](auto& file, const QStringList& keys) {
    ensureSection(file, keys, levels);
    const QString key = spelledLike(keys, levels + QStringList{escapedName(name)});
    if (!file.contains(key)) return registry::NotFound;
    // QSettings also removes what lies below the name; a sub-section of the
    // same name is not part of the value and is put back.
    QList<std::pair<QString, QVariant>> below;
    const QString prefix = key + QLatin1Char('/');
    for (const QString& other : keys)
      if (other.startsWith(prefix)) below.append({other, file.value(other)});
    file.remove(key);
    for (const auto& [other, value] : below) file.setValue(other, value);
    return registry::Success;
  });
}

qint32 SettingsStore::removeSection(RegistryRoot root, const QString& keyPath, const QString& subKey) const {
  const QStringList levels = sectionLevels(root, keyPath);
  const QString target = keyPath + QLatin1Char('\\') + subKey;
  const QStringList targetLevels = sectionLevels(root, target);
  const bool wholeTree = holdsSettingsRoot(root, target);
  return change(path_, [&](auto& file, const QStringList& keys) {
    ensureSection(file, keys, levels);
    if (subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty()) return registry::KeyInvalid;
    const QString section = spelledLike(keys, targetLevels) + QLatin1Char('/');
    bool removed = false;
    for (const QString& key : keys) {
      if (!key.startsWith(section) && !(wholeTree && inSettingsTree(key))) continue;
      file.remove(key);
      removed = true;
    }
    return removed ? registry::Success : registry::NotFound;
  });
}

}  // namespace gw::settings
