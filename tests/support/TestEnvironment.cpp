/*
 * Gives tests their paths, whole-file reading and writing, and a wait for the file clock. The user
 * folders are looked up in the environment at each call, so they follow the values set for the
 * running test.
 */
#include "TestEnvironment.h"

#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gw::test {

QString configHome() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }
QString dataHome() { return qEnvironmentVariable("XDG_DATA_HOME"); }
QString cacheHome() { return qEnvironmentVariable("XDG_CACHE_HOME"); }
QString settingsFilePath() { return configHome() + QStringLiteral("/Glyphwork 95/settings.ini"); }

QString fixturePath(const QString& relative) {
  return QStringLiteral(GLYPHWORK_FIXTURES_DIR) + QLatin1Char('/') + relative;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return path;
}

// A file that cannot be opened reads the same as an empty one.
QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void waitForALaterTimeStamp(const QString& path) {
  struct stat file {};
  if (::stat(QFile::encodeName(path).constData(), &file) != 0) return;
  // The probe lies beside the file, so both get their times from the same file system.
  const QString probe = path + QStringLiteral(".tick");
  const QDeadlineTimer deadline(1000);
  struct stat now {};
  // An equal time still counts as too early: for a file at 5 s 300 ns, a probe at 5 s 300 ns loops
  // again and one at 5 s 301 ns ends the wait. Nanoseconds are compared only within the same
  // second.
  do {
    writeFile(probe, "tick");
    if (::stat(QFile::encodeName(probe).constData(), &now) != 0) break;
  } while ((now.st_ctim.tv_sec < file.st_ctim.tv_sec ||
            (now.st_ctim.tv_sec == file.st_ctim.tv_sec && now.st_ctim.tv_nsec <= file.st_ctim.tv_nsec)) &&
           !deadline.hasExpired());
  QFile::remove(probe);
}

}  // namespace gw::test
