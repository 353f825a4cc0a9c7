/*
 * Finds the dots per inch a printer works at and sets the QPrinter to it. For a native printer the
 * CUPS queue's default comes first, then the resolution Qt lists if it is the only one, then the
 * fallback. The CUPS objects sit in owning pointers, so each early return frees them.
 */
#include "print/PrinterResolution.h"

#include <cups/cups.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <memory>
#include <optional>

namespace gw {

namespace {

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

int dotsPerInchOf(int value, ipp_res_t units) {
  // 118 dots per centimetre is 299.72 per inch and gives 300.
  return units == IPP_RES_PER_CM ? int(std::lround(value * 2.54)) : value;
}

// The queue's default resolution, asked of the CUPS server; nullopt when
// the queue is unknown or names none.
std::optional<int> queueDefaultResolution(const QString& printerName) {
  // Qt names an instance "queue/instance".
  const QByteArray name = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  // "lab/duplex" gives the queue "lab" and the instance "duplex"; without a slash this is empty
  // and CUPS gets null for it.
  const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
  std::unique_ptr<cups_dest_t, DestDeleter> dest(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
  if (!dest) return std::nullopt;
  std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return std::nullopt;
  ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
  if (!resolution || ippGetValueTag(resolution) != IPP_TAG_RESOLUTION) return std::nullopt;
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  // The call returns the resolution across and puts the one down in y, which is not used: 600 x
  // 1200 counts as 600.
  const int x = ippGetResolution(resolution, 0, &y, &units);
  const int dpi = dotsPerInchOf(x, units);
  if (dpi <= 0) return std::nullopt;
  return dpi;
}

}  // namespace

int printerDotsPerInch(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
    return printer.resolution() > 0 ? printer.resolution() : kFallbackDotsPerInch;
  if (const std::optional<int> dpi = queueDefaultResolution(printer.printerName())) return *dpi;
  // A list of several does not tell which one a job gets, so only a list of exactly one is used.
  const QList<int> offered = QPrinterInfo(printer).supportedResolutions();
  return offered.size() == 1 && offered.first() > 0 ? offered.first() : kFallbackDotsPerInch;
}

void fitToDeviceResolution(QPrinter& printer) {
  const int dpi = printerDotsPerInch(printer);
  // Qt needs the resolution set before a painter begins on the printer.
  if (printer.resolution() != dpi) printer.setResolution(dpi);
}

}  // namespace gw
