/*
 * Keeps one process-wide table of settings values that stand in for files, and a queue of notices
 * about them. Holding a path for the first time fills both; a repeat returns the object already
 * there. Notices leave the queue in the order of holding, and each becomes one warning box.
 */
#include "settings/HeldSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>

namespace gw::settings {

namespace {

// The files held in this process, by absolute path, and those not yet told about.
class HeldFiles {
 public:
  static HeldFiles& instance() {
    static HeldFiles files;
    return files;
  }
  std::shared_ptr<HeldSettings> find(const QString& path) {
    const std::lock_guard lock(guard_);
    return files_.value(keyOf(path));
  }
  std::shared_ptr<HeldSettings> hold(const QString& path, QSettings::SettingsMap values, const QString& problem) {
    const std::lock_guard lock(guard_);
    // A new path gets a null pointer here, which tells a first hold from a repeat. On a repeat the
    // values and problem passed in are dropped, so changes already held survive.
    std::shared_ptr<HeldSettings>& held = files_[keyOf(path)];
    if (!held) {
      held = std::make_shared<HeldSettings>(std::move(values));
      untold_.append({path, problem});
    }
    return held;
  }
  std::optional<HeldSettingsNotice> takeUntold() {
    const std::lock_guard lock(guard_);
    if (untold_.isEmpty()) return std::nullopt;
    return untold_.takeFirst();
  }

 private:
  // "a/../b.ini" and "b.ini" give one key; symbolic links are not resolved.
  static QString keyOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
  std::mutex guard_;
  QHash<QString, std::shared_ptr<HeldSettings>> files_;
  QList<HeldSettingsNotice> untold_;
};

}  // namespace

std::shared_ptr<HeldSettings> heldSettings(const QString& path) { return HeldFiles::instance().find(path); }

std::shared_ptr<HeldSettings> holdSettings(const QString& path, QSettings::SettingsMap values, const QString& problem) {
  return HeldFiles::instance().hold(path, std::move(values), problem);
}

std::optional<HeldSettingsNotice> takeHeldSettingsNotice() { return HeldFiles::instance().takeUntold(); }

QString heldSettingsText(const HeldSettingsNotice& notice) {
  return QStringLiteral(
             "The settings file \"%1\" cannot be used: %2. The program goes on with the settings it could "
             "read; changes to the settings last until it ends and are not saved, and the file is left "
             "as it is.")
      .arg(notice.path, notice.problem);
}

void tellAboutHeldSettings(Prompter& prompter) {
  // The lock is free again while a box shows, so a file held meanwhile is still reported by a
  // later turn.
  while (const std::optional<HeldSettingsNotice> held = takeHeldSettingsNotice())
    prompter.message(kHeldSettingsTitle, heldSettingsText(*held), MessageIcon::Warning);
}

}  // namespace gw::settings
