#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

QString findAppFolder() {
  const QString executableFolder = QCoreApplication::applicationDirPath();
  const QString installed = QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/glyphwork95"));
  if (QFileInfo(installed).isDir()) return withTrailingSlash(QDir::cleanPath(installed));
  return withTrailingSlash(executableFolder);
}

QString userWorkFile(const QString& name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  return QDir(folder).absoluteFilePath(name);
}

QString fileNameOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

QString extensionOf(const QString& name) { return name.right(3).toLower(); }

QString withTrailingSlash(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace gw
