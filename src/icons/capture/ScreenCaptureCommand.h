#pragma once
// The toolbar's "Screen capture": hides the main window (outside Wayland
// sessions), lets the user frame
// a square of the screen in the capture window, saves it as a 32 x 32 icon
// or bitmap ("glyphtmp.bmp", the colour-depth prompt, the shared save
// dialog) and shows the main window again. albumNeedsRefresh tells the main
// window whether a capture was saved.

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>

#include "icons/capture/ScreenGrab.h"

#include "settings/AppContext.h"

class QWidget;

namespace gw {

class ScreenCaptureCommand {
 public:
  // The whole command, from the toolbar button.
  static void run(AppContext& context, QWidget* mainWindow);
  // The same with the screen read by grab (tests give a screen of their own:
  // what the offscreen platform hands back is not defined).
  using ScreenGrabber = std::function<ScreenGrab(QScreen*)>;
  static void run(AppContext& context, QWidget* mainWindow, const ScreenGrabber& grab);

  // The capture window over a grab already taken, then the saving. For the
  // command and for tests that supply their own screen.
  // pointer: where the pointer is on the desktop, nullopt where the
  // platform does not tell until it enters the capture window.
  static void captureFromGrab(AppContext& context, const QImage& grab, const QRect& screenGeometry,
                              std::optional<QPoint> pointer, QWidget* parent);

  // The steps after a capture: colour depth (default 8), the 32 x 32
  // "glyphtmp.bmp", then CaptureBMPtoICO. Nothing is saved when the depth
  // prompt is left empty.
  static void saveCapture(AppContext& context, const QImage& captured);

  static QString cannotGrabMessage(const ScreenGrab& grab);
};

}  // namespace gw
