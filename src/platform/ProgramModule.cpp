#include "platform/ProgramModule.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace gw {

namespace {

// The executable's folder without QCoreApplication: modules may be opened
// before the application object exists.
QString executableFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

}  // namespace

QStringList ProgramModule::folders() {
  const QString executable = executableFolder();
  return {QDir::cleanPath(executable + QLatin1Char('/') + QStringLiteral(GLYPHWORK_MODULE_FOLDER_FROM_BIN)),
          executable};
}

ProgramModule::ProgramModule(const char* fileName) {
  QStringList tried;
  for (const QString& folder : folders()) {
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(fileName));
    if (!QFileInfo(path).isFile()) {
      tried << path;
      continue;
    }
    // Local binding: the module keeps its own copies of the program's
    // libraries and must not resolve them against the executable's.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    why_ = QString::fromLocal8Bit(dlerror());
    return;
  }
  why_ = QStringLiteral("%1 not found (looked for %2)")
             .arg(QString::fromLatin1(fileName), tried.join(QStringLiteral(", ")));
}

void* ProgramModule::symbol(const char* name) { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace gw
