#pragma once
// The desktop portal's Screenshot over the session bus:
// org.freedesktop.portal.Screenshot.Screenshot on org.freedesktop.portal.Desktop.
// The call returns a request object; its Response signal carries the
// outcome (0 taken with the picture's uri, 1 cancelled, 2 failed). The
// Response is subscribed on the request path the portal will use (the bus's
// unique name and a token of ours) before the call, so that no answer is
// missed however fast it comes.

#include <QString>

#include "icons/capture/ScreenshotPortal.h"

namespace gw {

// ":1.31" and "glyphwork1" -> "/org/freedesktop/portal/desktop/request/1_31/glyphwork1".
QString portalRequestPath(const QString& uniqueBusName, const QString& token);

// The Response's code and uri as an outcome.
PortalScreenshot portalOutcome(unsigned code, const QString& uri);

class DesktopScreenshotPortal : public ScreenshotPortal {
 public:
  // How long the portal may take to answer (it may show a dialog of its own).
  static constexpr int kAnswerTimeoutMs = 60000;

  PortalScreenshot takeScreenshot() override;
};

}  // namespace gw
