#pragma once
// A command-line option's work in a contained child process
// (ContainedRun.h): what the work writes on its two streams reaches this
// process's streams as it goes (each time the work flushes them), and its
// exit code comes back. A child that dies ends the run with one message on
// err and the failure exit code; what it had written stays written.

#include <QString>
#include <QTextStream>
#include <functional>

#include "platform/ContainedRun.h"

namespace gw {

using ContainedCommand = std::function<int(QTextStream& out, QTextStream& err)>;

int runContainedCommand(QTextStream& out, QTextStream& err, const ContainmentOptions& options,
                        const ContainedCommand& command, const QString& subject, int failedCode);

}  // namespace gw
