#pragma once
// Settings held in memory for the rest of the run in place of a settings
// file that is there but is not to be replaced (it cannot be read, it is a
// folder or a pipe, it is too large, or nothing in it is settings text):
// the program goes on with what could be read from it, its changes are
// kept here, and the file is left as it is. Every settings routine works
// with a fresh agent, so what has to outlive one call is kept per file for
// the whole process, as the parsed files are (SettingsFileOnDisk.h).

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Prompter.h"

namespace gw::settings {

class HeldSettings {
 public:
  explicit HeldSettings(QSettings::SettingsMap values) : values_(std::move(values)) {}

  // Runs use on the values, one user at a time.
  template <class Use>
  auto with(const Use& use) {
    const std::lock_guard lock(guard_);
    return use(values_);
  }

 private:
  std::mutex guard_;
  QSettings::SettingsMap values_;
};

// The values held for the file at path; nullptr while the file itself is used.
std::shared_ptr<HeldSettings> heldSettings(const QString& path);
// Holds values for the file from now on, because of problem (what the user
// reads); the values held already when the file is held.
std::shared_ptr<HeldSettings> holdSettings(const QString& path, QSettings::SettingsMap values, const QString& problem);

struct HeldSettingsNotice {
  QString path;
  QString problem;
};

// The first file held since the start of the run that has not been told
// about yet; each file is told about once.
std::optional<HeldSettingsNotice> takeHeldSettingsNotice();
// "The settings file ... cannot be used: ..." for the user.
QString heldSettingsText(const HeldSettingsNotice& notice);

// The title of the warning box that tells about a file held.
inline const QString kHeldSettingsTitle = QStringLiteral("Glyphwork 95");
// Tells about every file held and not yet told about, each in a warning box.
void tellAboutHeldSettings(Prompter& prompter);

}  // namespace gw::settings
