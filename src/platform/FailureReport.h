#pragma once
// The standard report of an unexpected failure: beep, critical icon, the
// failure's own text, title "UNEXPECTED ERROR! (MODULE: Routine)".

#include <QString>

namespace gw {

class Desktop;
class Prompter;
struct Failure;

void reportUnexpected(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                      const QString& text);
void reportUnexpected(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                      const Failure& failure);
// The few routines whose title reads "CRITCAL ERROR! (MODULE: Routine)".
void reportCritical(Prompter& prompter, Desktop& desktop, const QString& module, const QString& routine,
                    const QString& text);

QString unexpectedErrorTitle(const QString& module, const QString& routine);

}  // namespace gw
