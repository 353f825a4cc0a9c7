#pragma once
// A command-line option's work on a file from outside, in a helper process:
// the program started again by exec with the same command line
// (HelperExecutable.h), under a memory limit and a time limit, which does
// the work itself. What the work writes on its two streams reaches this
// process's streams as it goes, and its exit code comes back. A helper that
// dies or outlasts its time ends the run with one message on err and the
// failure exit code; what it had written stays written.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "platform/HelperProcess.h"

namespace gw {

using ContainedCommand = std::function<int(QTextStream& out, QTextStream& err)>;

struct ContainmentOptions {
  HelperLimits limits;
  // SIGINT and SIGTERM sent to this process during the run go to the
  // helper, where they only set stopRequested() (StopSignals.h): the work
  // decides how to end. Otherwise the helper ignores them and ends with
  // this process.
  bool forwardStopSignals = false;
};

// arguments: the whole command line, program first.
int runContainedCommand(QTextStream& out, QTextStream& err, const QStringList& arguments,
                        const ContainmentOptions& options, const ContainedCommand& command, const QString& subject,
                        int failedCode);

}  // namespace gw
