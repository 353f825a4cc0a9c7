#include "print/PrintCommands.h"

#include <QPrinter>
#include <QWidget>

#include "print/PrintLayoutDefaults.h"
#include "print/PrintSettingsDialog.h"
#include "print/PrinterChoice.h"

namespace gw {

PrintCommands::PrintCommands(AppContext& context, PrinterChoice& printers, SheetSource& source)
    : context_(context), printers_(printers), sheet_(context, source) {}

void PrintCommands::setTitleHandler(std::function<void(const QString&)> handler) {
  sheet_.setTitleHandler(std::move(handler));
}

void PrintCommands::prepareLayout() {
  if (layoutPrepared_) return;
  layoutPrepared_ = true;
  QPrinter* printer = printers_.printer();
  fillUnsetLayout(context_.values.print, printer ? printer->resolution() : 0);
}

void PrintCommands::printSheet() {
  prepareLayout();
  sheet_.print(printers_.printer());
}

void PrintCommands::printSetup() { printers_.setup(context_.prompter); }

void PrintCommands::printSettings() {
  prepareLayout();
  PrintSettingsDialog dialog(context_, parent_);
  dialog.exec();
}

}  // namespace gw
