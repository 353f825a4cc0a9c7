#pragma once
// The list of scanners that "Select TWAIN Source" offers: one line per
// device, the current choice preselected; OK or a double-click chooses.

#include <QDialog>
#include <QList>
#include <optional>

#include "icons/scanner/ScannerDevice.h"

class QListWidget;

namespace gw {

class ScannerSourceDialog : public QDialog {
  Q_OBJECT
 public:
  ScannerSourceDialog(const QList<ScannerSource>& sources, int preselected, QWidget* parent = nullptr);

  // The chosen row, nullopt when cancelled.
  static std::optional<int> choose(const QList<ScannerSource>& sources, int preselected, QWidget* parent);

  QListWidget& list() { return *list_; }
  int chosenRow() const;

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace gw
