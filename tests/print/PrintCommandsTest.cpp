// The main window's printing commands, the shared printer and the job that
// writes a file completely or not at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "PdfPages.h"
#include "PrintFixtures.h"
#include "TestEnvironment.h"
#include "ScriptedPrompter.h"
#include "print/PrintCommands.h"
#include "print/PrintDocument.h"
#include "print/PrintSettingsDialog.h"
#include "print/PrinterChoice.h"
#include "settings/Settings.h"

namespace gw {
namespace {

// Members are built in the order they are declared: context takes prompter, desktop and values,
// and commands takes context, printers and source. Keep each one below what it is built from;
// destruction runs the other way, so commands goes first.
class PrintCommandsTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  SharedValues values;
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  PrinterChoice printers;
  test::ListSource source;
  PrintCommands commands{context, printers, source};
};

TEST_F(PrintCommandsTest, WithoutAnyPrinterEveryCommandSaysSo) {
  // The lookup hands back a null pointer, so both commands below fail at the same point. One entry
  // is shown, which leaves the printer as the thing that is lacking. Two recorded calls mean that
  // each command speaks up for itself and the first failure does not silence the second.
  printers.setSystemPrinters([] { return std::unique_ptr<QPrinter>(); });
  source.shown_ = 1;
  commands.printSheet();
  commands.printSetup();
  ASSERT_EQ(prompter.calls().size(), 2u);
  for (const PromptCall& call : prompter.calls()) {
    EXPECT_EQ(call.title, QStringLiteral("PRINT ERROR"));
    EXPECT_EQ(call.text, QStringLiteral("Unable to open default printer"));
  }
}

TEST_F(PrintCommandsTest, SetupRunsOnTheSharedPrinter) {
  printers.use(test::pdfPrinter(folder.filePath(QStringLiteral("a.pdf"))));
  // The answer is queued before the command because the prompter replies from its script while
  // printSetup is still running. Cancelling the setup must not lose the shared printer, which the
  // last expectation checks.
  prompter.cancel();
  commands.printSetup();
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().kind, PromptCall::Kind::PrintSetup);
  EXPECT_NE(printers.printerForJob(), nullptr);
}

TEST_F(PrintCommandsTest, NeverSetValuesAreWorkedOutForEachJobsPrinterAndKeptNowhere) {
  // The system's default printer is a 300 dpi one, then a 600 dpi one.
  std::vector<int> resolutions{300, 600};
  size_t lookups = 0;
  printers.setSystemPrinters([&] {
    // The index is clamped to the last entry: lookup 0 gives 300, lookup 1 gives 600, and later
    // ones stay at 600 instead of running past the vector.
    const int dpi = resolutions[std::min(lookups++, resolutions.size() - 1)];
    return test::pdfPrinter(folder.filePath(QStringLiteral("%1.pdf").arg(dpi)), dpi);
  });
  commands.setScreenTwips(15, 15);
  // Only ySpacing gets a value, in the store and in the shared values alike. xSpacing stays at 0,
  // its unset state, so the loop can compare a kept number with one worked out from the printer.
  settings::write(settings::YSpacing, QStringLiteral("500"));
  values.print.ySpacing = 500;
  for (int dpi : resolutions) {
    const std::shared_ptr<QPrinter> printer = printers.printerForJob();
    const SheetLayoutInUse inUse = commands.layoutFor(printer.get());
    EXPECT_EQ(printer->resolution(), dpi);
    // At 300 dpi the spacing is 225 dots and the cell 100, at 600 dpi 450 and 200: three quarters
    // and one third of an inch. At 15 twips a pixel, 1440 to the inch, a third of an inch is 32
    // screen pixels.
    EXPECT_EQ(inUse.layout.xSpacing, dpi * 3 / 4) << dpi;
    EXPECT_EQ(inUse.cellSize, QSize(dpi / 3, dpi / 3)) << dpi;
    EXPECT_EQ(inUse.layout.ySpacing, 500) << dpi;  // stored: dots of whatever printer
  }
  // The worked-out spacing must not flow back into the shared values or the store. If it did, the
  // 225 dots of the first printer would pass for the user's choice and be used on the 600 dpi one
  // too.
  EXPECT_EQ(values.print.xSpacing, 0);
  EXPECT_TRUE(settings::read(settings::XSpacing).isEmpty());
}

TEST_F(PrintCommandsTest, APrinterThatAppearsIsTheNextJobs) {
  test::makeImage(folder.filePath(QStringLiteral("a.png")), Qt::red);
  source.folder_ = folder.path();
  source.names_ = {QStringLiteral("a.png")};
  source.shown_ = 1;
  const QString pdf = folder.filePath(QStringLiteral("late.pdf"));
  bool installed = false;
  // The flag is captured by reference, so setting it later changes what the next lookup returns
  // without installing a new callback. A job that kept the earlier "no printer" answer would fail
  // here.
  printers.setSystemPrinters([&] { return installed ? test::pdfPrinter(pdf, 600) : std::unique_ptr<QPrinter>(); });
  commands.printSheet();
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().text, QStringLiteral("Unable to open default printer"));

  installed = true;
  commands.printSheet();
  // The count is still 1, the message of the first attempt, so the second job ran without
  // complaint.
  EXPECT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(test::pdfPageCount(pdf), 1);
}

TEST_F(PrintCommandsTest, SettingsShowTheValuesInUse) {
  printers.use(test::pdfPrinter(folder.filePath(QStringLiteral("a.pdf")), 600));
  commands.setScreenTwips(15, 15);
  settings::write(settings::ImagesPerLine, QStringLiteral("4"));
  values.print.imagesPerLine = 4;
  std::map<LayoutField, QString> shown;
  bool captionShown = false;
  // The dialog is modal: read it and close it from inside its loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<PrintSettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (LayoutField field : kLayoutFields) shown[field] = dialog->box(field)->text();
    captionShown = dialog->captionBox()->isChecked();
    dialog->box(LayoutField::ImageLeft)->setText(QStringLiteral("-3"));  // floored to 0: the user's 0
    dialog->okButton()->click();
  });
  commands.printSettings();
  // 450 is 600 dpi times three quarters, worked out for this printer; the 4 further down is the
  // stored value.
  EXPECT_EQ(shown[LayoutField::XSpacing], QStringLiteral("450"));
  EXPECT_EQ(shown[LayoutField::PrintScale], QStringLiteral("1"));
  EXPECT_EQ(shown[LayoutField::ImagesPerLine], QStringLiteral("4"));
  EXPECT_TRUE(captionShown);
  // Showing them stored nothing; the floored entry is in force from now on.
  EXPECT_TRUE(settings::read(settings::XSpacing).isEmpty());
  EXPECT_EQ(commands.layoutFor(printers.printerForJob().get()).layout.imageXOffset, 0);
}

TEST_F(PrintCommandsTest, FirstSheetOnAFreshSetupWraps) {
  for (int i = 0; i < 12; ++i) {
    const QString name = QStringLiteral("i%1.png").arg(i);
    test::makeImage(folder.filePath(name), Qt::green);
    // File names count from 0 and captions from 1, so i10.png is printed with caption 11. Twelve
    // entries make one full row of ten and a second row of two.
    source.names_ << name;
  }
  source.folder_ = folder.path();
  source.shown_ = 12;
  const QString pdf = folder.filePath(QStringLiteral("fresh.pdf"));
  printers.use(test::pdfPrinter(pdf, 300));
  commands.setScreenTwips(15, 15);
  commands.printSheet();
  const std::vector<test::PdfPage> pages = test::pdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);
  // Ten to a row: caption 11 starts the second row at the left margin.
  const test::PdfWord* first = pages[0].find(QStringLiteral("1:i0.png"));
  const test::PdfWord* eleventh = pages[0].find(QStringLiteral("11:i10.png"));
  ASSERT_TRUE(first && eleventh);
  EXPECT_NEAR(first->box.left(), eleventh->box.left(), 1.0);
  EXPECT_GT(eleventh->box.top(), first->box.top() + 30);
}

TEST(PrintDocumentTest, AFileIsReplacedOnlyByAWholeDocument) {
  QTemporaryDir folder;
  const QString target = test::writeFile(folder.filePath(QStringLiteral("out.pdf")), QByteArray("old"));
  auto printer = test::pdfPrinter(target, 300);
  ASSERT_TRUE(printDocument(*printer, [](QPainter& painter) { painter.drawText(100, 100, QStringLiteral("new")); }));
  EXPECT_EQ(test::pdfPageCount(target), 1);
  // The printer must point at the target again once the job is done, and the folder must hold
  // nothing but the finished file, so no working file may be left beside it.
  EXPECT_EQ(printer->outputFileName(), target);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});

  // A job that cannot start is a failure, not a silent success.
  auto nowhere = test::pdfPrinter(folder.filePath(QStringLiteral("missing/out.pdf")), 300);
  EXPECT_FALSE(printDocument(*nowhere, [](QPainter&) {}));
}

TEST(PrintDocumentTest, AFailedSheetJobIsReported) {
  QTemporaryDir folder;
  SharedValues values;
  // These values are given by position, so reordering the fields of the print settings silently
  // changes what this line sets.
  values.print = {false, 1, 0, 0, 0, 0, 10, 10, 1, 1};
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  test::ListSource source;
  source.shown_ = 1;
  source.names_ = {QStringLiteral("a.png")};
  source.folder_ = folder.path();
  // The picture is real and readable, which leaves the output path as the cause of the failure.
  // The job must both return false and show exactly one message.
  test::makeImage(folder.filePath(QStringLiteral("a.png")), Qt::red);
  SheetPrinter sheet(context, source);
  auto nowhere = test::pdfPrinter(folder.filePath(QStringLiteral("missing/out.pdf")), 300);
  EXPECT_FALSE(
      sheet.print(nowhere.get(), fitSheetLayout(values.print, LayoutChoice::all(), sheetDeviceOf(*nowhere, 15, 15))));
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPH1: C_Print)"));
}

}  // namespace
}  // namespace gw
