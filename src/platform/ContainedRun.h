#pragma once
// Runs a piece of work on input from outside in a forked child process, so
// that a library that aborts, crashes or exhausts memory on it costs that
// work only, never the program. The child runs under an address-space limit
// (what the process holds when it forks plus the headroom given), writes no
// core file and dies with the program; its result comes back as bytes
// through a pipe. A child that does not end normally, or outlasts the time
// limit, gives a failure that says how it ended.
//
// The child is a copy of this process with only the calling thread, so the
// work must not wait for other threads. Flush buffered output before the
// call: the child inherits a copy of every buffer.

#include <QByteArray>
#include <functional>

#include "platform/Failure.h"

namespace gw {

struct ContainmentOptions {
  qint64 addressSpaceHeadroom = 0;  // bytes beyond the current address space; 0: no limit
  int timeLimitMs = 0;              // 0: none
  // SIGINT and SIGTERM sent to this process during the run go to the child,
  // where they only set stopRequested(): the work decides how to end.
  // Otherwise the child ignores them and they act here as usual.
  bool forwardStopSignals = false;
};

class ContainedRun {
 public:
  using Send = std::function<void(const QByteArray& message)>;

  explicit ContainedRun(ContainmentOptions options) : options_(options) {}

  // Runs work in the child and returns the bytes it gave. Work that throws
  // (std::bad_alloc under the address-space limit) fails like a crash.
  Outcome<QByteArray> run(const std::function<QByteArray()>& work) const;

  // For work that reports as it goes: each message the child sends reaches
  // received here, whole and in order, while the child runs.
  Status runReporting(const std::function<void(const Send& send)>& work,
                      const std::function<void(const QByteArray& message)>& received) const;

  // In the child of a run that forwards stop signals: the signal that asked
  // it to stop (SIGINT or SIGTERM); 0 while none has.
  static int stopRequested();

 private:
  ContainmentOptions options_;
};

}  // namespace gw
