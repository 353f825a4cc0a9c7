#pragma once
// Reading the screen for the capture window. An X11 session hands out the
// screen through the X server. A Wayland session lets no client read it,
// natively or through XWayland (whose grab comes back black): the picture
// comes from the desktop portal there, cut down to the screen. Where the
// portal is missing, an X grab is still tried under XWayland but taken
// only when it is not all black. Outside a Wayland session a picture that
// came back is what the screen shows, however dark.

#include <QImage>
#include <QRect>
#include <QString>

class QScreen;

namespace gw {

class ScreenshotPortal;
struct PortalScreenshot;

enum class GrabFailure {
  None,
  Unreadable,         // the window system handed back no picture
  PortalUnavailable,  // a Wayland session without a portal that takes screenshots
  PortalCancelled,
  PortalFailed,
  PictureUnreadable,  // the portal's picture could not be read or does not hold the screen
};

struct ScreenGrab {
  QImage image;    // logical pixels, the size of geometry; null on failure
  QRect geometry;  // where the screen lies on the desktop
  GrabFailure failure = GrabFailure::None;
  QString detail;  // what the portal said, if anything
};

// A picture of the whole screen, from the source the session offers.
ScreenGrab grabScreen(QScreen* screen);
// The same with the session and the portal given.
ScreenGrab grabScreen(QScreen* screen, bool waylandSession, ScreenshotPortal& portal);

// The portal's answer as a grab of the screen at screenGeometry on the
// desktop at desktopGeometry; the picture is read by the imaging component.
ScreenGrab grabFromPortal(const PortalScreenshot& answer, const QRect& screenGeometry, const QRect& desktopGeometry,
                          double devicePixelRatio);

// False when the grab failed (no picture came back).
bool isUsableGrab(const QImage& image);
// True when every pixel is black (what XWayland hands out for the screen).
bool isAllBlack(const QImage& image);

// The FYI text for a failed grab, with a hint that holds for that failure.
QString grabFailureMessage(GrabFailure failure, const QString& detail);

}  // namespace gw
