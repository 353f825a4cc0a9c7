#include "platform/contained/StopSignals.h"

#include <signal.h>

namespace gw {

namespace {

// Signal handlers can reach only plain flags: the child a stop signal goes
// to while it is forwarded, and the stop received.
volatile sig_atomic_t forwardTo = 0;
volatile sig_atomic_t stopReceived = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

void forwardSignal(int signal) {
  if (forwardTo > 0) ::kill(pid_t(forwardTo), signal);
}

void noteStop(int signal) { stopReceived = signal; }

void handleStops(void (*handler)(int), struct sigaction* oldInt, struct sigaction* oldTerm) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, oldInt);
  ::sigaction(SIGTERM, &action, oldTerm);
}

}  // namespace

StopSignalForwarding::StopSignalForwarding(pid_t child) {
  forwardTo = child;
  handleStops(&forwardSignal, &previousInt, &previousTerm);
}

StopSignalForwarding::~StopSignalForwarding() {
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  forwardTo = 0;
}

void noteStopSignals() { handleStops(&noteStop, nullptr, nullptr); }

void ignoreStopSignals() {
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGTERM, SIG_IGN);
}

int stopRequested() { return int(stopReceived); }

}  // namespace gw
