/*
 * Works out where the program and its user keep files, and applies small string rules to paths.
 * The home folder feeds the data folder, which feeds the work file's path; an empty string handed
 * along that chain means no home was found, so callers must test for it. Only userWorkFile()
 * creates a folder.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

QString findAppFolder() {
  const QString executableFolder = QCoreApplication::applicationDirPath();
  // An executable in /usr/bin gives /usr/bin/../share/glyphwork95, which cleanPath() turns into
  // /usr/share/glyphwork95.
  const QString installed = QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/glyphwork95"));
  if (QFileInfo(installed).isDir()) return withTrailingSlash(QDir::cleanPath(installed));
  return withTrailingSlash(executableFolder);
}

QString userHomeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) return home;
  // Cron jobs and services may run without HOME: the password database
  // knows the user's home.
  passwd entry{};
  passwd* found = nullptr;
  // The strings of entry point into this buffer, so pw_dir must be copied out before the function
  // returns.
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return {};
  const QString recorded = QFile::decodeName(found->pw_dir);
  return QDir::isAbsolutePath(recorded) ? recorded : QString();
}

QString userDataFolder() {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  const QString home = qEnvironmentVariable("HOME");
  // A relative value counts as unset for both variables. Qt is asked only when one of them gives
  // it an absolute base.
  if ((!data.isEmpty() && QDir::isAbsolutePath(data)) || (!home.isEmpty() && QDir::isAbsolutePath(home)))
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Qt would put the folder below the file system's root; this is where it
  // puts it for a user whose HOME is set.
  QString folder = userHomeFolder();
  if (folder.isEmpty()) return {};
  folder += QStringLiteral("/.local/share");
  // Empty names are skipped so that no double slash arises: home /home/u with only the application
  // name "App" gives /home/u/.local/share/App.
  for (const QString& level : {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
    if (!level.isEmpty()) folder += QLatin1Char('/') + level;
  return folder;
}

QString userWorkFile(const QString& name) {
  const QString folder = userDataFolder();
  if (folder.isEmpty()) {
    qWarning(
        "Glyphwork 95: no home folder (HOME is unset and the password database has none for this user); "
        "the work files cannot be kept");
    return {};
  }
  QDir().mkpath(folder);
  return QDir(folder).absoluteFilePath(name);
}

QString fileNameOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

// No dot is looked for: "photo.jpeg" gives "peg", and a name shorter than three characters comes
// back whole.
QString extensionOf(const QString& name) { return name.right(3).toLower(); }

QString withTrailingSlash(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace gw
