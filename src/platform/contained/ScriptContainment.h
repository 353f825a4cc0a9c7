#pragma once
// Which script options do their work in a contained process, and under
// which containment. The launcher runs them so; the options program runs
// one so itself when it is started without the launcher.

#include <optional>
#include <string_view>

#include "platform/contained/ContainedRun.h"

namespace gw {

// nullopt: the option reads no file from outside (or is answered without one).
std::optional<ContainmentOptions> scriptContainment(std::string_view option);

}  // namespace gw
