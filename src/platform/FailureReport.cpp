/*
 * Formats the titles of error reports and shows each report as a beep followed by a critical box
 * with an OK button. The overload taking a Failure passes its text on to the one taking a string.
 */
#include "platform/FailureReport.h"

#include "platform/Desktop.h"
#include "platform/Failure.h"
#include "platform/Prompter.h"

namespace gw {

QString unexpectedErrorTitle(const QString& module, const QString& routine) {
  // Both names go in with one arg() call, so a "%2" inside module would stay as it is. "ALBUM" and
  // "Load" give "UNEXPECTED ERROR! (ALBUM: Load)".
  return QStringLiteral("UNEXPECTED ERROR! (%1: %2)").arg(module, routine);
}

void reportUnexpected(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                      const QString& text) {
  desktop.beep();
  prompter.message(unexpectedErrorTitle(module, routine), text, MessageIcon::Critical, Buttons::Ok);
}

void reportUnexpected(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                      const Failure& failure) {
  reportUnexpected(prompter, desktop, module, routine, failure.text);
}

void reportCritical(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                    const QString& text) {
  desktop.beep();
  prompter.message(QStringLiteral("CRITCAL ERROR! (%1: %2)").arg(module, routine), text, MessageIcon::Critical,
                   Buttons::Ok);
}

}  // namespace gw
