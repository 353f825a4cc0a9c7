#include "platform/contained/ScriptContainment.h"

namespace gw {

namespace {

struct ContainedOption {
  std::string_view option;
  bool wholeRunTimed;  // else only its decodes are (a long write is no hang)
  bool stoppable;      // stop signals end it, and it has no time limit
};

constexpr ContainedOption kContainedOptions[] = {
    {"--convert", false, false},     {"--make-icon", false, false},          {"--info", false, false},
    {"--count-icons", true, false},  {"--extract-icon", true, false},        {"--extract-icon-group", true, false},
    {"--extract-all-icons", false, true},
};

}  // namespace

std::optional<ContainmentOptions> scriptContainment(std::string_view option) {
  for (const ContainedOption& contained : kContainedOptions) {
    if (contained.option != option) continue;
    ContainmentOptions options;
    options.limits = decodingLimits();
    if (!contained.wholeRunTimed) options.limits.timeLimitMs = 0;
    options.forwardStopSignals = contained.stoppable;
    return options;
  }
  return std::nullopt;
}

}  // namespace gw
