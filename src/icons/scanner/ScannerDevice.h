#pragma once
// What the scanner window and the source chooser need from a scanner, so
// that tests can put a device of their own behind them. Failures carry the
// program's scanner numbers: err::ScannerBusy (20079), err::ScannerFailure
// (20080) and err::ScanCancelled (20090).

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "platform/Failure.h"

namespace gw {

struct ScannerSource {
  QString name;  // the device name the scanner interface knows it by
  QString vendor;
  QString model;
  QString type;

  // "Vendor Model (name)" for lists.
  QString displayText() const;
};

// Told how far a scan has come, on the window thread: once when it starts,
// then every few tens of milliseconds: percent from 0 to 100, or -1 when the length
// of the scan is not known. Returns false to cancel the scan.
using ScanProgress = std::function<bool(int percent)>;

class ScannerDevice {
 public:
  virtual ~ScannerDevice() = default;

  virtual Outcome<QList<ScannerSource>> sources() = 0;
  // One image from the named device (the first one found when the name is
  // empty).
  virtual Outcome<QImage> scan(const QString& deviceName, const ScanProgress& progress) = 0;
};

}  // namespace gw
