/*
 * Treats every platform other than Wayland as giving global positions.
 */
#include "widgets/GlobalPositions.h"

#include "platform/DesktopSession.h"

namespace gw {

bool platformGivesGlobalPositions() { return !isWaylandPlatform(); }

}  // namespace gw
