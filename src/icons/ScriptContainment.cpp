#include "icons/ScriptContainment.h"

#include "imaging/ImagingLimits.h"
#include "imaging/MemoryBudget.h"

namespace gw {

ContainmentOptions scriptContainment(bool stoppable) {
  ContainmentOptions options;
  options.limits.dataBytes = kMemoryBudgetBytes + kMemoryBudgetBytes / 4;
  options.limits.addressSpaceBytes = 3 * kMemoryBudgetBytes;
  options.limits.timeLimitMs = stoppable ? 0 : int(imaging::kMagickLimits.timeSeconds) * 1000 + 10000;
  options.forwardStopSignals = stoppable;
  return options;
}

}  // namespace gw
