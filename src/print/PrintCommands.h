#pragma once
// The printing commands of the main window: "&Print" and the toolbar's
// "Print images" (the thumbnail sheet), "Print &Setup" and "Print
// Se&ttings". They share the printer with the print preview through
// PrinterChoice.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "print/SheetPrinter.h"
#include "settings/AppContext.h"



namespace gw {

class PrinterChoice;
class SheetSource;

class PrintCommands {
 public:
  PrintCommands(AppContext& context, PrinterChoice& printers, SheetSource& source);

  // The main window: the title the sheet printer shows, and the parent of
  // the settings dialog.
  void setTitleHandler(std::function<void(const QString&)> handler);
  void setDialogParent(QWidget* parent) { parent_ = parent; }
  SheetPrinter& sheetPrinter() { return sheet_; }

  void printSheet();
  void printSetup();
  void printSettings();

 private:
  // Unset layout values take their first-run values once per run.
  void prepareLayout();

  AppContext& context_;
  PrinterChoice& printers_;
  SheetPrinter sheet_;
  QPointer<QWidget> parent_;
  bool layoutPrepared_ = false;
};

}  // namespace gw
