#pragma once
// Whether the platform tells a window where it stands on the desktop and
// lets it choose. A Wayland client is never told its global position: what
// Qt reports there is 0, 0, not the window's place.

namespace gw {

bool platformGivesGlobalPositions();

}  // namespace gw
