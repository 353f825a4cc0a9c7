/*
 * Joins the usage texts of the icon, icon set and conversion commands into one help text, so each
 * option's wording stays with its own command.
 */
#include "convert/CommandLineHelp.h"

#include "convert/ScriptConversion.h"
#include "icons/IconCommandLine.h"
#include "icons/IconSetCommandLine.h"

namespace gw {

namespace {

const QString kLastLines = QStringLiteral(
    "  glyphwork --help                 print this text\n"
    "  glyphwork --version              print the program's name and version\n");

}  // namespace

QString commandLineHelp() {
  return QStringLiteral("Usage:\n") + iconCommandLineUsage() + iconSetCommandLineUsage() + scriptConversionUsage() +
         kLastLines + QStringLiteral("\n") + iconCommandLineNotes();
}

int runCommandLineHelp(const QStringList& rest, QTextStream& out, QTextStream& err) {
  if (!rest.isEmpty()) {
    // The help goes to err as well, so a wrong call leaves out empty for a script that reads it.
    err << "glyphwork: --help takes no arguments\n" << commandLineHelp();
    err.flush();
    return 2;
  }
  out << commandLineHelp();
  out.flush();
  return 0;
}

}  // namespace gw
