#pragma once
// What kind of desktop session the program runs in, and what its window
// platform lets a program do. A Wayland session (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE=wayland) lets no client read the screen, not even one
// running through XWayland: the screen comes from the desktop portal there.
// The native Wayland platform also refuses to move the pointer and to grab
// the keyboard or the mouse.

#include <QString>

namespace gw {

// From the two variables as given (tests) or as the program found them.
bool isWaylandSession(const QString& waylandDisplay, const QString& sessionType);
bool isWaylandSession();

// True when the windows are native Wayland surfaces (Qt's wayland platforms).
bool isWaylandPlatform(const QString& platformName);
bool isWaylandPlatform();

}  // namespace gw
