#pragma once
// The command-line options for icon sets, run without a window:
//   glyphwork --make-icon SRC OUT.ico [--sizes 16,32,48,256]
//   glyphwork --extract-icon-group FILE INDEX OUT.ico

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace gw {

// nullopt when arguments[1] is neither option; otherwise the exit code:
// 0 done (the path written on out), 1 failed (a message on err), 2 a wrong
// call (usage on err).
std::optional<int> runIconSetCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The "--help" lines of the options.
QString iconSetCommandLineUsage();

}  // namespace gw
