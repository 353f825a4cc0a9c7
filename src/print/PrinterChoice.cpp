#include "print/PrinterChoice.h"

#include <QPrinterInfo>

#include "platform/Prompter.h"

namespace gw {

PrinterChoice::PrinterChoice() = default;
PrinterChoice::~PrinterChoice() = default;

namespace {

std::unique_ptr<QPrinter> systemDefaultPrinter() {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (all.isEmpty()) return nullptr;
    info = all.first();
  }
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

}  // namespace

std::shared_ptr<QPrinter> PrinterChoice::printerForJob() {
  if (picked_) return picked_;
  return lookup_ ? lookup_() : systemDefaultPrinter();
}

void PrinterChoice::setup(Prompter& prompter) {
  std::shared_ptr<QPrinter> current = printerForJob();
  if (!current) {
    prompter.message(kPrintErrorTitle, kNoPrinterText, MessageIcon::Critical);
    return;
  }
  // The toolkit's dialogs apply what the user picked only when confirmed;
  // every failure or cancel of the dialog is passed over.
  if (prompter.printSetup(*current)) picked_ = std::move(current);
}

}  // namespace gw
