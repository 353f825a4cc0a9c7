#pragma once
// The command-line options for scripts: --info, --count-icons,
// --extract-icon and --extract-all-icons. They run without a window.

#include <QStringList>
#include <QTextStream>
#include <optional>

namespace gw {

// arguments as QCoreApplication::arguments() gives them (the program first).
// nullopt when the arguments are none of these options (the program then
// starts its windows); otherwise runs the option and returns the exit code:
// 0 done, 1 failed (a message on stderr), 2 a wrong call (usage on stderr).
std::optional<int> runIconCommandLine(const QStringList& arguments);
// The same writing to the given streams (for tests).
std::optional<int> runIconCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Their lines in the list of options ("  glyphwork --info FILE   ..."), and
// the note on the depth they write at.
QString iconCommandLineUsage();
QString iconCommandLineNotes();

}  // namespace gw
