#pragma once
// The printer both printing paths use: the one picked in print setup, else
// the system's default printer (the first printer when the system names no
// default). Kept in one object for the whole run, so the sheet printer and
// the print preview print to the same place.

#include <QPrinter>
#include <functional>
#include <memory>

namespace gw {

class Prompter;

inline const QString kPrintErrorTitle = QStringLiteral("PRINT ERROR");
inline const QString kNoPrinterText = QStringLiteral("Unable to open default printer");

class PrinterChoice {
 public:
  PrinterChoice();
  ~PrinterChoice();

  // Null when the system has no printer at all and none was given.
  QPrinter* printer();
  // The printer to use from now on (tests give a PDF printer).
  void use(std::unique_ptr<QPrinter> printer) { printer_ = std::move(printer); }

  // Where the system's default printer comes from (tests stand in for a
  // system without printers); QPrinterInfo unless set.
  void setSystemPrinters(std::function<std::unique_ptr<QPrinter>()> lookup) { lookup_ = std::move(lookup); }

  // "Print Setup": the toolkit's setup dialog on the current printer; a
  // cancel changes nothing. With no printer at all the user is told.
  void setup(Prompter& prompter);

 private:
  std::unique_ptr<QPrinter> printer_;
  std::function<std::unique_ptr<QPrinter>()> lookup_;
};

}  // namespace gw
