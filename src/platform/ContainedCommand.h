#pragma once
// A command-line option's work on a file from outside, in a contained
// process (platform/contained/ContainedRun.h). Started by the launcher the
// options program already is that process, and the work runs here; started
// on its own, it runs the work in a helper: itself again by exec
// (HelperExecutable.h) with the same command line, whose two streams reach
// this process's streams as it goes. A helper that dies or outlasts its
// time ends the run with one message on err and the failure exit code;
// what it had written stays written.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace gw {

using ContainedCommand = std::function<int(QTextStream& out, QTextStream& err)>;

// arguments: the whole command line, program first; the option (the
// second) gives the containment (platform/contained/ScriptContainment.h).
int runContainedCommand(QTextStream& out, QTextStream& err, const QStringList& arguments,
                        const ContainedCommand& command, const QString& subject, int failedCode);

}  // namespace gw
