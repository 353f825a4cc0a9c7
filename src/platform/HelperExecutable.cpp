#include "platform/HelperExecutable.h"

#include <QCoreApplication>
#include <QFileInfo>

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

}  // namespace

std::optional<QString> helperExecutable() {
  const HelperChoice& choice = helperChoice();
  if (!choice.chosen.isEmpty()) return choice.chosen;
  const QString self = QCoreApplication::applicationFilePath();
  // The program itself: its main() hands every helper mode's argument on.
  // Any other program (a test, a benchmark) would only run itself again.
  if (choice.answeredHere || QFileInfo(self).fileName() == QLatin1String("glyphwork")) return self;
  return std::nullopt;
}

void answerHelperModesHere() { helperChoice().answeredHere = true; }

void useHelperExecutable(const QString& path) { helperChoice().chosen = QFileInfo(path).absoluteFilePath(); }

}  // namespace gw
