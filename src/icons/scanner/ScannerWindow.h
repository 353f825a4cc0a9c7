#pragma once
// The "Scanner Input" window: acquires one scan when it opens (before it
// shows), lets the user drag a rectangle over the part to keep, shows it in
// a small preview and on "&OK" saves it as a 32 x 32 icon or bitmap.
// "&Reselect" shows the whole scan again; "&Cancel" closes. A cancelled or
// failed scan closes the window before it shows. Its place is kept in the settings.

#include <QDialog>
#include <memory>

#include "icons/scanner/ScannerController.h"
#include "settings/AppContext.h"

class QLabel;
class QPushButton;
class QProgressDialog;

namespace gw {

class ScanView;

class ScannerWindow : public QDialog {
  Q_OBJECT
 public:
  // On the scanner chosen with "Select TWAIN Source" (SANE).
  explicit ScannerWindow(AppContext& context, QWidget* parent = nullptr);
  // On a device of the caller's.
  ScannerWindow(AppContext& context, ScannerDevice& device, QWidget* parent = nullptr);
  ~ScannerWindow() override;

  // Scans, then shows the window modally (unless the scan was cancelled or
  // failed).
  int exec() override;

  ScannerController& controller() { return controller_; }
  ScanView& view() { return *view_; }
  QPushButton& okButton() { return *okButton_; }
  QPushButton& reselectButton() { return *reselectButton_; }
  QPushButton& cancelButton() { return *cancelButton_; }
  const QLabel& previewLabel() const { return *preview_; }

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ScannerWindow(AppContext& context, std::unique_ptr<ScannerDevice> ownDevice, ScannerDevice* device, QWidget* parent);
  void build();
  void refresh();
  void restorePosition();
  void storePosition();
  bool reportProgress(int percent);

  AppContext& context_;
  std::unique_ptr<ScannerDevice> ownDevice_;
  ScannerController controller_;
  ScanView* view_ = nullptr;
  QLabel* preview_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* reselectButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  std::unique_ptr<QProgressDialog> progress_;
  bool positionStored_ = false;
};

}  // namespace gw
