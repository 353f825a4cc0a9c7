/*
 * Takes a picture of one screen and returns it together with the screen's place on the desktop, or
 * with a failure and a detail that grabFailureMessage turns into text. The session decides the
 * path: either grabFromX alone, or the portal first, with grabFromPortal cropping its desktop
 * picture and the X grab as fallback. Both sources end in inLogicalPixels, so a successful image
 * has exactly the size of its geometry. Nothing is kept between calls.
 */
#include "icons/capture/ScreenGrab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "icons/capture/DesktopScreenshotPortal.h"
#include "icons/capture/PortalCrop.h"
#include "imaging/ImagingComponent.h"
#include "platform/DesktopSession.h"

namespace gw {

namespace {

// The image stays null here, so isUsableGrab is false for every grab built this way.
ScreenGrab failed(const QRect& geometry, GrabFailure failure, const QString& detail = QString()) {
  return ScreenGrab{QImage(), geometry, failure, detail};
}

// The capture works in logical pixels, as the pointer does.
QImage inLogicalPixels(QImage image, const QSize& logicalSize) {
  // A grab arrives in device pixels: a 1920x1080 screen at ratio 2 gives 3840x2160, which is
  // scaled back to 1920x1080.
  if (image.size() != logicalSize) image = image.scaled(logicalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // With a ratio above 1 left on it, Qt would draw the image smaller than its pixel size.
  image.setDevicePixelRatio(1.0);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The screen must not be null; grabScreen tests that before it calls.
ScreenGrab grabFromX(QScreen* screen) {
  const QRect geometry = screen->geometry();
  const QImage image = screen->grabWindow(0).toImage();
  if (image.isNull()) return failed(geometry, GrabFailure::Unreadable);
  return ScreenGrab{inLogicalPixels(image, geometry.size()), geometry, GrabFailure::None, QString()};
}

GrabFailure failureOf(const PortalScreenshot& answer) {
  switch (answer.outcome) {
    case PortalScreenshot::Outcome::Taken: return GrabFailure::None;
    case PortalScreenshot::Outcome::Cancelled: return GrabFailure::PortalCancelled;
    case PortalScreenshot::Outcome::Failed: return GrabFailure::PortalFailed;
    case PortalScreenshot::Outcome::Unavailable: return GrabFailure::PortalUnavailable;
  }
  // Reached only by a value outside the enumerators; it counts as a failure, so no picture is
  // assumed.
  return GrabFailure::PortalFailed;
}

const QString kCannotRead =
    QStringLiteral("The screen cannot be read in this desktop session, so nothing can be captured.");

// An empty detail adds nothing, so the message never ends in an empty pair of brackets.
QString withDetail(QString text, const QString& detail) {
  if (!detail.isEmpty()) text += QStringLiteral("\n(") + detail + QLatin1Char(')');
  return text;
}

}  // namespace

ScreenGrab grabScreen(QScreen* screen) {
  DesktopScreenshotPortal portal;
  return grabScreen(screen, isWaylandSession(), portal);
}

ScreenGrab grabScreen(QScreen* screen, bool waylandSession, ScreenshotPortal& portal) {
  if (!screen) return failed(QRect(), GrabFailure::Unreadable);
  if (!waylandSession) return grabFromX(screen);

  const PortalScreenshot answer = portal.takeScreenshot();
  // Cancelled and Failed are final answers too: only a portal that is unavailable leads on to the
  // X grab, so a refusal by the user is not worked around.
  if (answer.outcome != PortalScreenshot::Outcome::Unavailable)
    return grabFromPortal(answer, screen->geometry(), screen->virtualGeometry(), screen->devicePixelRatio());
  // Without a portal an XWayland that shares the screen is the one chance
  // left; the usual rootless one hands out black.
  if (!isWaylandPlatform()) {
    ScreenGrab fromX = grabFromX(screen);
    // A desktop that really is all black is refused here as well, since it cannot be told from a
    // blank grab. The failure below then carries the portal's detail, not that of the X attempt.
    if (isUsableGrab(fromX.image) && !isAllBlack(fromX.image)) return fromX;
  }
  return failed(screen->geometry(), GrabFailure::PortalUnavailable, answer.detail);
}

ScreenGrab grabFromPortal(const PortalScreenshot& answer, const QRect& screenGeometry, const QRect& desktopGeometry,
                          double devicePixelRatio) {
  // The path is used only after this test, as the other outcomes bring no picture to load.
  if (const GrabFailure failure = failureOf(answer); failure != GrabFailure::None)
    return failed(screenGeometry, failure, answer.detail);
  ImagingComponent picture;
  if (const Status loaded = picture.load(answer.path); !loaded)
    return failed(screenGeometry, GrabFailure::PictureUnreadable, answer.path);
  const QImage desktop = picture.toImage();
  const QRect crop = portalCrop(screenGeometry, desktopGeometry, devicePixelRatio, desktop.size());
  // QImage::copy takes a null rectangle to mean the whole image, so an empty crop has to stop here
  // or the entire desktop could pass for one screen.
  if (crop.isEmpty()) return failed(screenGeometry, GrabFailure::PictureUnreadable, answer.path);
  return ScreenGrab{inLogicalPixels(desktop.copy(crop), screenGeometry.size()), screenGeometry, GrabFailure::None,
                    QString()};
}

bool isUsableGrab(const QImage& image) { return !image.isNull() && !image.size().isEmpty(); }

// An image without pixels also counts as all black, because the loops never run; grabScreen
// therefore asks isUsableGrab first.
bool isAllBlack(const QImage& image) {
  // Fixes each pixel at 32 bits, which the cast of the scan line to QRgb below depends on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (qRed(line[x]) | qGreen(line[x]) | qBlue(line[x])) return false;
  }
  return true;
}

// The detail reaches the text only for PortalUnavailable, PortalFailed and PictureUnreadable; for
// the last it is the path of the picture.
QString grabFailureMessage(GrabFailure failure, const QString& detail) {
  switch (failure) {
    case GrabFailure::None: return QString();
    case GrabFailure::Unreadable:
      return kCannotRead + QStringLiteral("\nScreen capture works in an X11 or a Wayland desktop session.");
    case GrabFailure::PortalUnavailable:
      return withDetail(
          kCannotRead + QStringLiteral("\nIn a Wayland session the screen is read through the desktop portal: "
                                       "install xdg-desktop-portal and the portal of this desktop "
                                       "(xdg-desktop-portal-gnome, -kde or -wlr)."),
          detail);
    case GrabFailure::PortalCancelled:
      return QStringLiteral(
          "The desktop did not hand over a picture of the screen (the screenshot was cancelled), "
          "so nothing was captured.");
    case GrabFailure::PortalFailed:
      return withDetail(QStringLiteral("The desktop could not take a picture of the screen, so nothing was captured."),
                        detail);
    case GrabFailure::PictureUnreadable:
      return withDetail(
          QStringLiteral(
              "The picture of the screen that the desktop handed over cannot be read, so nothing was captured."),
          detail);
  }
  return kCannotRead;
}

}  // namespace gw
