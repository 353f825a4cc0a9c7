#pragma once
// A picture of the whole desktop from the desktop, as a Wayland session
// hands it out (the desktop portal's Screenshot). An interface, so that the
// screen grab can be tested with a portal of the test's own.

#include <QString>

namespace gw {

struct PortalScreenshot {
  enum class Outcome {
    Taken,        // path names the picture (a PNG of the whole desktop)
    Cancelled,    // the user or the desktop said no
    Failed,       // the portal tried and failed, or never answered
    Unavailable,  // no session bus, no portal, or a portal without Screenshot
  };
  Outcome outcome = Outcome::Unavailable;
  QString path;
  QString detail;  // what the portal or the bus said, for the message
};

class ScreenshotPortal {
 public:
  virtual ~ScreenshotPortal() = default;
  // Asks for a picture of the desktop without any dialog of the desktop's;
  // returns when the portal answered (the windows go on meanwhile).
  virtual PortalScreenshot takeScreenshot() = 0;
};

}  // namespace gw
