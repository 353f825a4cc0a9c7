// The kind of desktop session and the screen depth the program shows.

#include <gtest/gtest.h>

#include "platform/Desktop.h"
#include "platform/DesktopSession.h"

namespace gw {
namespace {

// A display name alone decides for Wayland, so "wayland-1" with type "x11" still counts as
// Wayland. The type matters only when the display is empty; its case is ignored, and two empty
// strings give false.
TEST(DesktopSession, WaylandBySocketOrBySessionType) {
  struct Case {
    const char* display;
    const char* type;
    bool wayland;
  };
  const Case cases[] = {
      {"wayland-0", "", true}, {"wayland-1", "x11", true}, {"", "wayland", true}, {"", "Wayland", true},
      {"", "x11", false},      {"", "tty", false},         {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.display << "\" \"" << c.type << '"');
    EXPECT_EQ(isWaylandSession(QString::fromLatin1(c.display), QString::fromLatin1(c.type)), c.wayland);
  }
  // The platform name need not be exactly "wayland": a variant such as "wayland-egl" counts too.
  EXPECT_TRUE(isWaylandPlatform(QStringLiteral("wayland")));
  EXPECT_TRUE(isWaylandPlatform(QStringLiteral("wayland-egl")));
  EXPECT_FALSE(isWaylandPlatform(QStringLiteral("xcb")));
  EXPECT_FALSE(isWaylandPlatform(QStringLiteral("offscreen")));
}

TEST(ScreenDepth, AtMost24BitsOfColour) {
  // Wayland screens and many X servers report 32 bits: 24 of colour.
  const std::pair<int, int> cases[] = {{32, 24}, {30, 24}, {24, 24}, {16, 16}, {8, 8}, {1, 1}, {0, 0}};
  for (const auto& [reported, shown] : cases) {
    SCOPED_TRACE(reported);
    Desktop desktop;
    // Forcing the depth makes the result independent of the screen the tests run on. Both depths
    // cap at 24, so 30 becomes 24, while 16 and even 0 pass through unchanged.
    desktop.forceScreenDepth(reported);
    EXPECT_EQ(desktop.screenDepth(), shown);
    EXPECT_EQ(desktop.writerDepth(), shown);
  }
}

}  // namespace
}  // namespace gw
