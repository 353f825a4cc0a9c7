#pragma once
// How a script option's helper runs (platform/ContainedCommand.h): under the
// memory budget, with room for the libraries it maps, and a time limit
// unless stop signals end it.

#include "platform/ContainedCommand.h"

namespace gw {

ContainmentOptions scriptContainment(bool stoppable);

}  // namespace gw
