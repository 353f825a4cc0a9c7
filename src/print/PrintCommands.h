#pragma once
// The printing commands of the main window: "&Print" and the toolbar's
// "Print images" (the thumbnail sheet), "Print &Setup" and "Print
// Se&ttings". They share the printer with the print preview through
// PrinterChoice. Each job, and each opening of the settings, asks for the
// printer anew and works out the layout values the user never set for it.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

#include "print/SheetLayout.h"
#include "print/SheetLayoutFit.h"
#include "print/SheetPrinter.h"
#include "settings/AppContext.h"

class QPrinter;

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
  // Twips per screen pixel; the primary screen's unless set.
  void setScreenTwips(double x, double y) { screenTwips_ = ScreenTwips{x, y}; }

  void printSheet();
  void printSetup();
  void printSettings();

  // The layout a job on that printer prints with (null: none, the layout
  // as held); the printer is set to its real resolution.
  SheetLayoutInUse layoutFor(QPrinter* printer);

 private:
  AppContext& context_;
  PrinterChoice& printers_;
  SheetPrinter sheet_;
  QPointer<QWidget> parent_;
  std::optional<ScreenTwips> screenTwips_;
  // Values typed in the settings in this run that stored nothing (a
  // floored entry) are the user's all the same.
  std::set<LayoutField> setThisRun_;
};

}  // namespace gw
