#include "platform/contained/ProcessLimits.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstring>

namespace gw {

namespace {

// AddressSanitizer reserves terabytes of shadow memory as a process starts:
// helpers of a build made with it run without memory limits.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimitsHold = false;
#else
constexpr bool kMemoryLimitsHold = true;
#endif

void limit(int resource, long long bytes) {
  if (bytes <= 0) return;
  const struct rlimit bound { rlim_t(bytes), rlim_t(bytes) };
  ::setrlimit(resource, &bound);
}

}  // namespace

void limitThisChild(const HelperLimits& limits) {
  if (kMemoryLimitsHold) {
    limit(RLIMIT_DATA, limits.dataBytes);
    limit(RLIMIT_AS, limits.addressSpaceBytes);
  }
  limit(RLIMIT_CORE, 0);
  // Without a core limit of zero some systems still pipe cores to a handler.
  ::prctl(PR_SET_DUMPABLE, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

std::string stoppedBySignalText(int signal) {
  return std::string("The file could not be read: its reader stopped (") + ::strsignal(signal) + ").";
}

std::string tookTooLongText(int timeLimitMs) {
  const int seconds = timeLimitMs / 1000 > 1 ? timeLimitMs / 1000 : 1;
  return "Reading the file took too long (over " + std::to_string(seconds) + " s) and was stopped.";
}

std::string neededTooMuchMemoryText() {
  return "The file could not be read: it needs more memory than one file may take.";
}

}  // namespace gw
