#include "icons/scanner/ScannerController.h"

#include <QFile>

#include "icons/BmpToIco.h"
#include "icons/ColorDepthPrompt.h"
#include "icons/scanner/MoveReplacing.h"
#include "icons/scanner/ScanFit.h"
#include "imaging/ImagingComponent.h"
#include "platform/FailureReport.h"
#include "platform/Paths.h"
#include "settings/Settings.h"

namespace gw {

namespace {

const QString kModule = QStringLiteral("GLYPHW10");

}  // namespace

ScannerController::ScannerController(AppContext& context, ScannerDevice& device) : context_(context), device_(device) {}

AcquireResult ScannerController::acquire(const ScanProgress& progress, const std::function<void()>& scanEnded) {
  const QString deviceName = settings::read(settings::ScannerDevice);
  for (;;) {
    Outcome<QImage> scanned = [&] {
      const BusyPointer busy;
      context_.desktop.letEventsRun();
      return device_.scan(deviceName, progress);
    }();
    if (scanEnded) scanEnded();
    if (scanned) {
      showScan(*scanned);
      return AcquireResult::Scanned;
    }
    const Failure& failure = scanned.failure();
    switch (failure.number) {
      case err::ScannerBusy:
        context_.desktop.beep();
        if (context_.prompter.message(QStringLiteral("WARNING"), QStringLiteral("Scanner not ready."),
                                      MessageIcon::Warning, Buttons::RetryCancel) == Answer::Retry)
          continue;
        return AcquireResult::Cancelled;
      case err::ScanCancelled: return AcquireResult::Cancelled;
      case err::ScannerFailure:
        reportUnexpected(context_.prompter, context_.desktop, kModule, QStringLiteral("Scanner #1"), failure);
        return AcquireResult::Failed;
      default:
        reportUnexpected(context_.prompter, context_.desktop, kModule, QStringLiteral("Scanner #2"), failure);
        return AcquireResult::Failed;
    }
  }
}

void ScannerController::showScan(const QImage& scan) {
  wholeScan_ = scan;
  current_ = scan;
  fit();
  selection_.restart();

  // The scan goes through the clipboard into the preview, and stays on the
  // clipboard for other programs.
  ImagingComponent shown;
  shown.fromImage(current_);
  const Status copied = shown.copyToClipboard();
  context_.desktop.letEventsRun();
  ImagingComponent pasted;
  if (copied && ImagingComponent::clipboardHasImage() && pasted.pasteFromClipboard()) {
    preview_ = pasted.toImage();
  } else {
    context_.prompter.message(unexpectedErrorTitle(kModule, QStringLiteral("Scanning")),
                              QStringLiteral("Invalid data on the clipboard."), MessageIcon::Critical, Buttons::Ok);
  }
  context_.desktop.letEventsRun();
}

void ScannerController::fit() {
  display_ = fitImageToBox(wholeScan_.size(), kBoxSize);
  selection_.setDisplay(display_, wholeScan_.size());
}

bool ScannerController::finishSelection() {
  const std::optional<QRect> area = selection_.mouseUp();
  if (!area) return false;
  ImagingComponent cropped;
  cropped.fromImage(current_);
  cropped.crop(*area);
  current_ = cropped.toImage();
  preview_ = current_;
  return true;
}

void ScannerController::reselect() {
  if (!hasScan()) return;
  current_ = wholeScan_;
  fit();
  selection_.restart();
}

bool ScannerController::save() {
  FileRequest request;
  request.filter = QStringLiteral("Icon Files (*.ico)|*.ico|Bitmap Files (*.bmp)|*.bmp");
  request.defaultExtension = QStringLiteral("ico;bmp");
  request.fileName = QString();  // the window's own dialog starts without a name
  request.overwritePrompt = true;
  request.pathMustExist = true;
  // The window has its own dialog: its extension and name never reach the
  // main window's shared dialog; the folder carries over as the current one.
  const std::optional<QString> chosen = context_.prompter.saveFileInOwnDialog(request);
  if (!chosen) return false;

  const int depth = GetColorDepth(context_, 8);
  if (depth == 0) return false;

  const QString routine = QStringLiteral("SSCommand2_Click");
  const QString bitmapPath = userWorkFile(QStringLiteral("glyphwrk.bmp"));
  QFile::remove(bitmapPath);

  ImagingComponent picture;
  picture.fromImage(preview_);
  if (picture.hasBitmap() && picture.bitmapSize() != QSize(kPreviewSize, kPreviewSize))
    picture.resize(kPreviewSize, kPreviewSize);
  if (const Status saved = picture.save(bitmapPath, format::WindowsBitmap, depth, 1); !saved) {
    reportUnexpected(context_.prompter, context_.desktop, kModule, routine, saved.failure());
  } else {
    const Status written = extensionOf(*chosen) == QLatin1String("ico") ? BMPtoICO(bitmapPath, *chosen)
                                                                        : moveFileReplacing(bitmapPath, *chosen);
    if (!written) reportUnexpected(context_.prompter, context_.desktop, kModule, routine, written.failure());
  }

  current_ = QImage();
  preview_ = QImage();
  selection_.restart();
  context_.values.albumNeedsRefresh = true;
  return true;
}

void ScannerController::release() {
  wholeScan_ = QImage();
  current_ = QImage();
  preview_ = QImage();
}

}  // namespace gw
