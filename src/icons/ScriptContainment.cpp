#include "icons/ScriptContainment.h"

#include "imaging/PictureDecode.h"

namespace gw {

ContainmentOptions scriptContainment(bool stoppable) {
  ContainmentOptions options;
  // The decoding helper's limits; a command that stops on a signal has no
  // time limit.
  options.limits = imaging::decodingLimits();
  if (stoppable) options.limits.timeLimitMs = 0;
  options.forwardStopSignals = stoppable;
  return options;
}

}  // namespace gw
