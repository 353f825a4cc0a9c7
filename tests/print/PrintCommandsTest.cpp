// The main window's printing commands, the shared printer and the job that
// writes a file completely or not at all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PdfPages.h"
#include "PrintFixtures.h"
#include "TestEnvironment.h"
#include "ScriptedPrompter.h"
#include "print/PrintCommands.h"
#include "print/PrintDocument.h"
#include "print/PrintLayoutDefaults.h"
#include "print/PrinterChoice.h"
#include "settings/Settings.h"

namespace gw {
namespace {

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
  prompter.cancel();
  commands.printSetup();
  ASSERT_EQ(prompter.calls().size(), 1u);
  EXPECT_EQ(prompter.lastCall().kind, PromptCall::Kind::PrintSetup);
  EXPECT_NE(printers.printer(), nullptr);
}

TEST_F(PrintCommandsTest, FirstRunLayoutFillsOnlyUnsetValues) {
  settings::write(settings::XSpacing, QStringLiteral("0"));
  settings::write(settings::PrintScale, QStringLiteral("2"));
  PrintLayout layout;
  layout.printScale = 2;
  fillUnsetLayout(layout, 300);
  const PrintLayout expected{true, 2, 150, 240, 0, 111, 0, 165, 10, 16};
  EXPECT_EQ(std::tie(layout.printIconCaption, layout.printScale, layout.imageXOffset, layout.imageYOffset,
                     layout.captionXOffset, layout.captionYOffset, layout.xSpacing, layout.ySpacing,
                     layout.imagesPerLine, layout.linesPerPage),
            std::tie(expected.printIconCaption, expected.printScale, expected.imageXOffset, expected.imageYOffset,
                     expected.captionXOffset, expected.captionYOffset, expected.xSpacing, expected.ySpacing,
                     expected.imagesPerLine, expected.linesPerPage));
  // Nothing of it is stored.
  EXPECT_TRUE(settings::read(settings::ImageXOffset).isEmpty());
}

TEST_F(PrintCommandsTest, FirstSheetOnAFreshSetupWraps) {
  for (int i = 0; i < 12; ++i) {
    const QString name = QStringLiteral("i%1.png").arg(i);
    test::makeImage(folder.filePath(name), Qt::green);
    source.names_ << name;
  }
  source.folder_ = folder.path();
  source.shown_ = 12;
  const QString pdf = folder.filePath(QStringLiteral("fresh.pdf"));
  printers.use(test::pdfPrinter(pdf, 300));
  commands.sheetPrinter().setScreenTwips(15, 15);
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
  EXPECT_EQ(printer->outputFileName(), target);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});

  // A job that cannot start is a failure, not a silent success.
  auto nowhere = test::pdfPrinter(folder.filePath(QStringLiteral("missing/out.pdf")), 300);
  EXPECT_FALSE(printDocument(*nowhere, [](QPainter&) {}));
}

TEST(PrintDocumentTest, AFailedSheetJobIsReported) {
  QTemporaryDir folder;
  SharedValues values;
  values.print = {false, 1, 0, 0, 0, 0, 10, 10, 1, 1};
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  test::ListSource source;
  source.shown_ = 1;
  source.names_ = {QStringLiteral("a.png")};
  source.folder_ = folder.path();
  test::makeImage(folder.filePath(QStringLiteral("a.png")), Qt::red);
  SheetPrinter sheet(context, source);
  auto nowhere = test::pdfPrinter(folder.filePath(QStringLiteral("missing/out.pdf")), 300);
  EXPECT_FALSE(sheet.print(nowhere.get()));
  ASSERT_EQ(prompter.messages().size(), 1u);
  EXPECT_EQ(prompter.lastCall().title, QStringLiteral("UNEXPECTED ERROR! (GLYPH1: C_Print)"));
}

}  // namespace
}  // namespace gw
