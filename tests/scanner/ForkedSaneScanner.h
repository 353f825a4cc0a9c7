#pragma once
// The SANE scanner for tests: every scan runs in a forked child of the test
// and its result comes back through a pipe. SANE's test backend cancels its
// reader thread asynchronously, and a cancel that lands while that thread
// holds the allocator's lock deadlocks the next reader thread of the same
// process (the backend's fault). A child that hangs is killed and the scan
// tried again; the test process itself never scans through SANE, so it never
// inherits such a lock into its children.

#include <QList>

#include "icons/scanner/SaneScanner.h"

namespace gw::test {

class ForkedSaneScanner : public ScannerDevice {
 public:
  explicit ForkedSaneScanner(QList<ScanOption> options = SaneScanner::defaultOptions());

  // Listing starts no reader thread: it runs here.
  Outcome<QList<ScannerSource>> sources() override;
  // The child answers the progress with its own copy of the callback (so the
  // callback must not touch windows); the percents it was told are then told
  // to the callback here, in the same order.
  Outcome<QImage> scan(const QString& deviceName, const ScanProgress& progress) override;

 private:
  QList<ScanOption> options_;
};

}  // namespace gw::test
