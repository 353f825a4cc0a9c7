/*
 * Runs the printing commands, fitting the held layout to the printer anew on each print and each
 * opening of the settings. Fields edited in the dialog are remembered in setThisRun_, and later
 * fits count them as the user's choice.
 */
#include "print/PrintCommands.h"

#include <QPrinter>
#include <QWidget>

#include "print/PrintSettingsDialog.h"
#include "widgets/DialogOwner.h"
#include "print/PrinterChoice.h"
#include "print/PrinterResolution.h"

namespace gw {

PrintCommands::PrintCommands(AppContext& context, PrinterChoice& printers, SheetSource& source)
    : context_(context), printers_(printers), sheet_(context, source) {}

void PrintCommands::setTitleHandler(std::function<void(const QString&)> handler) {
  sheet_.setTitleHandler(std::move(handler));
}

SheetLayoutInUse PrintCommands::layoutFor(QPrinter* printer) {
  const PrintLayout& held = context_.values.print;
  // With no printer there is nothing to fit to.
  if (!printer) return {held, {}, 0};
  // Done first, since the device description below is taken from the printer.
  fitToDeviceResolution(*printer);
  const ScreenTwips screen = screenTwips_.value_or(primaryScreenTwips());
  return fitSheetLayout(held, LayoutChoice::ofUser(held, setThisRun_), sheetDeviceOf(*printer, screen.x, screen.y));
}

void PrintCommands::printSheet() {
  // Held for the whole job: a lookup while the sheet lets events run
  // cannot take it away.
  const std::shared_ptr<QPrinter> printer = printers_.printerForJob();
  sheet_.print(printer.get(), layoutFor(printer.get()));
}

void PrintCommands::printSetup() { printers_.setup(context_.prompter); }

void PrintCommands::printSettings() {
  const std::shared_ptr<QPrinter> printer = printers_.printerForJob();
  PrintSettingsDialog dialog(context_, layoutFor(printer.get()).layout, dialogOwner(parent_));
  // Must be set before exec(), which returns only when the dialog closes.
  dialog.setEditHandler([this](LayoutField field) { setThisRun_.insert(field); });
  dialog.exec();
}

}  // namespace gw
