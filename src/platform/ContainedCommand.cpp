/*
 * Runs a command's work in this process when it is already contained, and otherwise in a helper
 * started with the same arguments. The second argument selects the containment options for either
 * path. Running out of memory crosses between the two as kHelperOutOfMemoryExit: the inner run
 * returns it, and the outer one turns it into a message and failedCode.
 */
#include "platform/ContainedCommand.h"

#include <QStringDecoder>
#include <new>
#include <optional>

#include "platform/HelperExecutable.h"
#include "platform/HelperProcess.h"
#include "platform/HelperThreadPool.h"
#include "platform/contained/ScriptContainment.h"
#include "platform/contained/StopSignals.h"

namespace gw {

namespace {

int runHere(QTextStream& out, QTextStream& err, const ContainmentOptions& options, const ContainedCommand& command) {
  keepOneSmallQtWorker();
  if (options.forwardStopSignals)
    noteStopSignals();
  else
    ignoreStopSignals();
  // Left as it is when the command throws std::bad_alloc; other exceptions pass on to the caller.
  int code = kHelperOutOfMemoryExit;
  try {
    code = command(out, err);
  } catch (const std::bad_alloc&) {
  }
  out.flush();
  err.flush();
  return code;
}

int runInHelper(QTextStream& out, QTextStream& err, const QStringList& arguments, const ContainmentOptions& options,
                const QString& subject, int failedCode) {
  out.flush();
  err.flush();
  const std::optional<QString> program = helperExecutable();
  if (!program) {
    err << "glyphwork: " << subject << ": the program's helper is not available\n" << Qt::flush;
    return failedCode;
  }
  HelperProcess helper;
  // Each stream keeps one decoder for the whole run, since a chunk may end inside a character: C3
  // is held back until A9 follows, and the two come out as é.
  QStringDecoder outText(QStringDecoder::Utf8);
  QStringDecoder errText(QStringDecoder::Utf8);
  QObject::connect(&helper, &HelperProcess::outputReady, &helper,
                   [&] { out << QString(outText(helper.takeOutput())) << Qt::flush; });
  QObject::connect(&helper, &HelperProcess::errorOutputReady, &helper,
                   [&] { err << QString(errText(helper.takeErrorOutput())) << Qt::flush; });
  helper.start(*program, arguments.mid(1), QByteArray(), options.limits, environmentOf(containedEnvironment()));
  {
    std::optional<StopSignalForwarding> forwarding;
    if (options.forwardStopSignals && helper.running()) forwarding.emplace(pid_t(helper.processId()));
    helper.waitForEnd();
  }
  // Takes what is left after the wait, ahead of any failure message, so that message comes last.
  out << QString(outText(helper.takeOutput())) << Qt::flush;
  err << QString(errText(helper.takeErrorOutput())) << Qt::flush;
  if (const std::optional<Failure> failure = helper.failure()) {
    err << "glyphwork: " << subject << ": " << failure->text << '\n' << Qt::flush;
    return failedCode;
  }
  const int code = helper.exitCode().value_or(failedCode);
  if (code == kHelperOutOfMemoryExit) {
    err << "glyphwork: " << subject << ": " << QString::fromStdString(neededTooMuchMemoryText()) << '\n' << Qt::flush;
    return failedCode;
  }
  return code;
}

}  // namespace

int runContainedCommand(QTextStream& out, QTextStream& err, const QStringList& arguments,
                        const ContainedCommand& command, const QString& subject, int failedCode) {
  const std::optional<ContainmentOptions> containment = scriptContainment(arguments.value(1).toStdString());
  // An option without containment of its own gets the decoding limits and no signal forwarding.
  const ContainmentOptions options = containment.value_or(ContainmentOptions{decodingLimits(), false});
  if (runningContained()) return runHere(out, err, options, command);
  return runInHelper(out, err, arguments, options, subject, failedCode);
}

}  // namespace gw
