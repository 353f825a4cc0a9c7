#pragma once
// The text of "glyphwork --help": every option in one list, one layout
// ("  glyphwork --OPTION ..."), --help and --version last, the notes after
// the list.

#include <QStringList>
#include <QTextStream>

namespace gw {

QString commandLineHelp();

// "--help" (the arguments after it, as QCoreApplication::arguments().mid(2)):
// the text on out and 0; anything after it is a wrong call (2).
int runCommandLineHelp(const QStringList& rest, QTextStream& out, QTextStream& err);

}  // namespace gw
