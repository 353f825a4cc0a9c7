#include "platform/HelperExecutable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/loader/ProgramFiles.h"

namespace gw {

namespace {

struct HelperChoice {
  bool answeredHere = false;
  QString chosen;
};

HelperChoice& helperChoice() {
  static HelperChoice choice;
  return choice;
}

// True when this process is one of the program's own executables (the
// launcher, the window or the options executable), not a test or a
// benchmark built from its libraries.
bool isProgramExecutable() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  return name == QLatin1String("glyphwork") || name == QLatin1String(kWindowProgramFile) ||
         name == QLatin1String(kOptionsProgramFile);
}

}  // namespace

std::optional<QString> helperExecutable() {
  const HelperChoice& choice = helperChoice();
  if (!choice.chosen.isEmpty()) return choice.chosen;
  // The program's helpers are its options executable, found where the
  // program's own files are, whichever of its executables asks.
  if (isProgramExecutable()) {
    const QString options = QFile::decodeName(findProgramFile(kOptionsProgramFile).c_str());
    if (options.isEmpty()) return std::nullopt;
    return options;
  }
  // Any other program (a test, a benchmark) would only run itself again,
  // unless it serves the helper modes itself.
  if (choice.answeredHere) return QCoreApplication::applicationFilePath();
  return std::nullopt;
}

void answerHelperModesHere() { helperChoice().answeredHere = true; }

void useHelperExecutable(const QString& path) { helperChoice().chosen = QFileInfo(path).absoluteFilePath(); }

}  // namespace gw
