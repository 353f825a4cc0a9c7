#pragma once
// SIGINT and SIGTERM during a contained script option: the program passes
// them on to its helper, which notes them and decides how to end; or the
// helper ignores them and ends with the program.

#include <sys/types.h>

namespace gw {

// While it lives, SIGINT and SIGTERM sent to this process go to the child
// instead; the previous handlers come back afterwards.
class StopSignalForwarding {
 public:
  explicit StopSignalForwarding(pid_t child);
  ~StopSignalForwarding();
  StopSignalForwarding(const StopSignalForwarding&) = delete;
  StopSignalForwarding& operator=(const StopSignalForwarding&) = delete;
};

// In the helper: SIGINT and SIGTERM only set stopRequested().
void noteStopSignals();
// In the helper: a stop meant for the program ends the helper with it (the
// helper dies with the program), not halfway on its own.
void ignoreStopSignals();
// The signal that asked this process to stop (SIGINT or SIGTERM); 0 while none has.
int stopRequested();

}  // namespace gw
