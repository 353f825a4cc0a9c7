#include "icons/scanner/ScannerWindow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/CaptionBar.h"
#include "icons/scanner/SaneScanner.h"
#include "icons/scanner/ScanView.h"
#include "settings/Settings.h"
#include "widgets/StoredPlace.h"

namespace gw {

namespace {

QFrame* sunkenPanel(QWidget* content, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(2);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return panel;
}

}  // namespace

ScannerWindow::ScannerWindow(AppContext& context, QWidget* parent)
    : ScannerWindow(context, std::make_unique<SaneScanner>(), nullptr, parent) {}

ScannerWindow::ScannerWindow(AppContext& context, ScannerDevice& device, QWidget* parent)
    : ScannerWindow(context, nullptr, &device, parent) {}

ScannerWindow::ScannerWindow(AppContext& context, std::unique_ptr<ScannerDevice> ownDevice, ScannerDevice* device,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      context_(context),
      ownDevice_(std::move(ownDevice)),
      controller_(context, device ? *device : *ownDevice_) {
  setObjectName(QStringLiteral("Scanner"));
  setWindowTitle(QStringLiteral("Scanner Input"));
  build();
}

ScannerWindow::~ScannerWindow() = default;

void ScannerWindow::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->addWidget(new CaptionBar(this, windowTitle()));

  auto* body = new QHBoxLayout;
  body->setContentsMargins(10, 10, 10, 10);
  body->setSpacing(12);
  outer->addLayout(body);

  view_ = new ScanView(controller_, this);
  body->addWidget(sunkenPanel(view_, this));
  connect(view_, &ScanView::areaTaken, this, &ScannerWindow::refresh);

  auto* side = new QVBoxLayout;
  side->setSpacing(8);
  body->addLayout(side);
  auto* hint = new QLabel(QStringLiteral("Use the mouse to select the area to iconize"), this);
  hint->setWordWrap(true);
  hint->setFixedWidth(110);
  side->addWidget(hint);

  preview_ = new QLabel(this);
  preview_->setFixedSize(ScannerController::kPreviewSize, ScannerController::kPreviewSize);
  preview_->setScaledContents(true);
  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(sunkenPanel(preview_, this));
  previewRow->addStretch();
  side->addLayout(previewRow);
  side->addStretch();

  okButton_ = new QPushButton(QStringLiteral("&OK"), this);
  reselectButton_ = new QPushButton(QStringLiteral("&Reselect"), this);
  cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
  for (QPushButton* button : {okButton_, reselectButton_, cancelButton_}) {
    button->setAutoDefault(false);
    side->addWidget(button);
  }

  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (controller_.save()) accept();
  });
  connect(reselectButton_, &QPushButton::clicked, this, [this] {
    controller_.reselect();
    refresh();
  });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  refresh();
}

void ScannerWindow::refresh() {
  const QImage& preview = controller_.preview();
  preview_->setPixmap(preview.isNull() ? QPixmap() : QPixmap::fromImage(preview));
  okButton_->setEnabled(controller_.hasScan());
  reselectButton_->setEnabled(controller_.hasScan());
  view_->refresh();
}

int ScannerWindow::exec() {
  restorePosition();
  // The progress box goes as each scan ends: a message under it could not
  // be answered. A failed scan leaves nothing to show.
  const AcquireResult acquired =
      controller_.acquire([this](int percent) { return reportProgress(percent); }, [this] { progress_.reset(); });
  if (acquired != AcquireResult::Scanned) {
    done(QDialog::Rejected);
    return QDialog::Rejected;
  }
  refresh();
  positionStored_ = false;
  return QDialog::exec();
}

bool ScannerWindow::reportProgress(int percent) {
  if (!progress_) {
    // The window is not shown yet: the progress sits over the main window.
    progress_ = std::make_unique<QProgressDialog>(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 100,
                                                  parentWidget());
    progress_->setWindowTitle(windowTitle());
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(500);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  // A scan of unknown length shows a busy bar. setValue also shows the
  // dialog once the scan has run for half a second.
  if (percent < 0 && progress_->maximum() != 0) progress_->setRange(0, 0);
  if (percent >= 0 && progress_->maximum() == 0) progress_->setRange(0, 100);
  progress_->setValue(std::max(percent, 0));
  QCoreApplication::processEvents();
  return !progress_->wasCanceled();
}

void ScannerWindow::done(int result) {
  storePosition();
  controller_.release();
  QDialog::done(result);
}

void ScannerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  refresh();
  cancelButton_->setFocus();
}

void ScannerWindow::restorePosition() { StoredPlace(settings::section::Scanning).restore(*this); }

void ScannerWindow::storePosition() {
  if (positionStored_) return;
  positionStored_ = true;
  StoredPlace(settings::section::Scanning).store(*this);
}

}  // namespace gw
