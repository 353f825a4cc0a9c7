#pragma once
// The scanner on SANE. Each call opens SANE for its own duration (so a
// scanner plugged in since the last call is found). A scan runs on a worker
// thread; the window thread waits for it, reporting progress and letting the
// caller cancel.

#include <QByteArray>
#include <QList>
#include <QVariant>

#include "icons/scanner/ScannerDevice.h"

namespace gw {

// A device option to set before scanning, by its SANE name ("mode",
// "resolution", ...). Skipped when the device lacks it or refuses the value;
// numbers are brought into the option's range.
struct ScanOption {
  QByteArray name;
  QVariant value;
};

class SaneScanner : public ScannerDevice {
 public:
  // Colour at 100 dpi: plenty for a 32 x 32 picture.
  static QList<ScanOption> defaultOptions();

  explicit SaneScanner(QList<ScanOption> options = defaultOptions());

  Outcome<QList<ScannerSource>> sources() override;
  Outcome<QImage> scan(const QString& deviceName, const ScanProgress& progress) override;

 private:
  QList<ScanOption> options_;
};

}  // namespace gw
