#pragma once
// A script option's work on a file from outside, run in a contained child
// process: the program's options executable started by exec under the
// reading limits, writing straight to this process's streams. A child that
// dies, outlasts its time or runs out of memory ends the run with one
// message on standard error and the failure exit code; what it had written
// stays written. Free of Qt: the launcher runs the options this way before
// any Qt library is loaded.

#include <string>
#include <vector>

#include "platform/contained/ProcessLimits.h"
#include "platform/contained/ReadingLimits.h"

namespace gw {

struct ContainmentOptions {
  // The whole run's time limit is limits.timeLimitMs (0: none; each decode
  // inside keeps its own, DecodeTimeLimit).
  HelperLimits limits;
  // SIGINT and SIGTERM sent to this process during the run go to the
  // child, where they only set stopRequested() (StopSignals.h): the work
  // decides how to end. Otherwise the child ignores them and ends with
  // this process.
  bool forwardStopSignals = false;
};

// True in a contained run: its pictures are decoded in the process itself,
// which is the helper.
bool runningContained();

// What the child's environment adds to this process's.
std::vector<EnvironmentSetting> containedEnvironment();

// Runs program with arguments (argv, program first) as a contained child
// and waits for it: its exit code, or failedCode with the line
// "glyphwork: SUBJECT: what happened" when it ended badly.
int runContained(const std::string& program, const std::vector<std::string>& arguments,
                 const ContainmentOptions& options, const std::string& subject, int failedCode);

}  // namespace gw
