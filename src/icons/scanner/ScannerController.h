#pragma once
// The scanner window's work, without the window: acquiring one scan with its
// messages, the three pictures (the whole scan kept for "Reselect", the
// current one, the preview that is saved), selecting an area, and "OK"
// saving the preview as a 32 x 32 icon or bitmap.

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

#include "icons/scanner/ScanSelection.h"
#include "icons/scanner/ScannerDevice.h"
#include "settings/AppContext.h"

namespace gw {

enum class AcquireResult {
  Scanned,    // a scan is shown
  Failed,     // reported; nothing to show: the window closes
  Cancelled,  // the scan was cancelled: the window closes
};

class ScannerController {
 public:
  // The inner size of the box that shows the scan.
  static constexpr QSize kBoxSize{245, 320};
  static constexpr int kPreviewSize = 32;

  ScannerController(AppContext& context, ScannerDevice& device);

  // Scans from the device chosen with "Select TWAIN Source" (the first one
  // found when none was chosen). A busy scanner asks "Scanner not ready."
  // with Retry and Cancel; Cancel gives up like a cancelled scan.
  // scanEnded runs as each scan attempt ends, before any message about it,
  // so a progress box can go before the message shows.
  AcquireResult acquire(const ScanProgress& progress, const std::function<void()>& scanEnded = {});

  bool hasScan() const { return !wholeScan_.isNull(); }
  const QImage& wholeScan() const { return wholeScan_; }
  const QImage& current() const { return current_; }
  const QImage& preview() const { return preview_; }
  // Where the whole scan is shown inside the box.
  QRect displayRect() const { return display_; }

  ScanSelection& selection() { return selection_; }
  const ScanSelection& selection() const { return selection_; }
  // Mouse-up over the box: takes the selected area into the preview.
  // True when an area was taken.
  bool finishSelection();

  // "&Reselect": the whole scan again, selecting allowed.
  void reselect();

  // "&OK": the save dialog, the colour depth, "glyphwrk.bmp", then the icon
  // or the bitmap under the chosen name. True when the window is to close
  // (false after Cancel in the dialog or an empty depth).
  bool save();

  // Releases the pictures (the window is closing).
  void release();

 private:
  void showScan(const QImage& scan);
  void fit();

  AppContext& context_;
  ScannerDevice& device_;
  QImage wholeScan_;
  QImage current_;
  QImage preview_;
  QRect display_;
  ScanSelection selection_;
};

}  // namespace gw
