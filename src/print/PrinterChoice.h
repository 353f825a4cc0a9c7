#pragma once
// The printer both printing paths use: the one picked in print setup (or
// given), else the system's default printer as it is at that moment (the
// first printer when the system names no default). Until a printer is
// picked, every job looks again, so a printer added or a default changed
// while the program runs is the printer of the next job.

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

  // The printer of the next job, looked up now; null when the system has
  // no printer at all and none was picked. A job keeps its printer alive
  // by holding it, whatever later lookups find.
  std::shared_ptr<QPrinter> printerForJob();
  // The printer from now on, as if picked in print setup (tests give a
  // PDF printer).
  void use(std::unique_ptr<QPrinter> printer) { picked_ = std::move(printer); }

  // Where the system's default printer comes from (tests stand in for a
  // system without printers); QPrinterInfo unless set.
  void setSystemPrinters(std::function<std::unique_ptr<QPrinter>()> lookup) { lookup_ = std::move(lookup); }

  // "Print Setup": the toolkit's setup dialog on the printer of the next
  // job; what the user confirms there is the printer from then on, a cancel
  // changes nothing. With no printer at all the user is told.
  void setup(Prompter& prompter);

 private:
  std::shared_ptr<QPrinter> picked_;
  std::function<std::unique_ptr<QPrinter>()> lookup_;
};

}  // namespace gw
