/*
 * Paints one print job and reports failure as a Status. Output to a file is painted to a temporary
 * path supplied by writeBeside; output to a printer goes straight there.
 */
#include "print/PrintDocument.h"

#include <QPrinter>

#include "platform/SafeReplace.h"
#include "print/PrinterChoice.h"

namespace gw {

namespace {

inline constexpr int kPrinterError = 482;

Status paintJob(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
  QPainter painter;
  if (!painter.begin(&printer)) return Failure::of(kPrinterError, kNoPrinterText);
  paint(painter);
  // end() is called here for its result, which the painter's destructor would drop.
  if (!painter.end()) return Failure::of(kPrinterError, QStringLiteral("Printer error"));
  return success();
}

}  // namespace

Status printDocument(QPrinter& printer, const std::function<void(QPainter&)>& paint) {
  printer.setDocName(QStringLiteral("Glyphwork 95"));
  const QString target = printer.outputFileName();
  if (target.isEmpty()) return paintJob(printer, paint);
  Status written = writeBeside(target, [&](const QString& temporary) {
    printer.setOutputFileName(temporary);
    return paintJob(printer, paint);
  });
  // Restored on failure too, so that the printer keeps no temporary name.
  printer.setOutputFileName(target);
  return written;
}

}  // namespace gw
