/*
 * Decides by the running executable's file name alone which program serves the helper modes, so a
 * renamed copy of the launcher counts as an outside program and gets its own path back.
 */
#include "platform/HelperProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/loader/ProgramFiles.h"

namespace gw {

bool isProgramExecutable() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  return name == QLatin1String("glyphwork") || name == QLatin1String(kWindowProgramFile) ||
         name == QLatin1String(kOptionsProgramFile);
}

QString helperProgramPath() {
  if (!isProgramExecutable()) return QCoreApplication::applicationFilePath();
  return QFile::decodeName(findProgramFile(kOptionsProgramFile).c_str());
}

}  // namespace gw
