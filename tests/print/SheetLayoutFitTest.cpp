// The layout of a sheet worked out for the printer a job goes to, and the
// printed sheets read back from their pixels.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PdfPages.h"
#include "PrintFixtures.h"
#include "SheetPixels.h"
#include "ScriptedPrompter.h"
#include "print/PrintCommands.h"
#include "print/PrinterChoice.h"
#include "print/SheetPrinter.h"
#include "print/SheetLayoutFit.h"
#include "settings/Settings.h"

namespace gw {
namespace {

struct Paper {
  const char* name;
  QPageSize::PageSizeId size;
  QMarginsF margins;  // millimetres
};
const Paper kLetterBorderless{"Letter", QPageSize::Letter, {0, 0, 0, 0}};
const Paper kA4WithMargins{"A4", QPageSize::A4, {4, 4, 4, 4}};

std::unique_ptr<QPrinter> printerOn(const Paper& paper, int dpi, const QString& path = QString()) {
  auto printer = test::pdfPrinter(path.isEmpty() ? QStringLiteral("/dev/null") : path, dpi);
  printer->setPageLayout(
      QPageLayout(QPageSize(paper.size), QPageLayout::Portrait, paper.margins, QPageLayout::Millimeter));
  return printer;
}

void PrintTo(const Paper& paper, std::ostream* out) { *out << paper.name; }

class WorkedOutLayoutTest : public ::testing::TestWithParam<std::tuple<Paper, int>> {};

TEST_P(WorkedOutLayoutTest, FitsThePageWithNothingOverAnythingAtTheSameSizeOnPaper) {
  const auto& [paper, dpi] = GetParam();
  auto printer = printerOn(paper, dpi);
  const SheetDevice device = sheetDeviceOf(*printer, 15, 15);
  const SheetLayoutInUse inUse = fitSheetLayout(PrintLayout{}, LayoutChoice{}, device);
  const PrintLayout& l = inUse.layout;
  auto inches = [dpi = dpi](int dots) { return double(dots) / dpi; };

  // The same on paper at every resolution: a third of an inch a cell.
  EXPECT_NEAR(inches(inUse.cellSize.width()), 1.0 / 3, 0.5 / dpi);
  EXPECT_NEAR(inches(inUse.cellSize.height()), 1.0 / 3, 0.5 / dpi);
  EXPECT_NEAR(inches(l.xSpacing), 0.75, 0.5 / dpi);
  EXPECT_NEAR(inches(l.imageXOffset), 0.5, 0.5 / dpi);
  EXPECT_EQ(l.printScale, 1);
  EXPECT_TRUE(l.printIconCaption);
  // Nothing over anything: the caption below its cell, the next row below
  // the caption, the first row below page 1's header block.
  EXPECT_GT(l.captionYOffset, inUse.cellSize.height());
  EXPECT_GT(l.ySpacing, l.captionYOffset + device.lineHeight);
  EXPECT_GT(l.imageYOffset, 100 + 4 * device.lineHeight);
  EXPECT_GT(l.xSpacing, inUse.cellSize.width());
  EXPECT_GT(inUse.captionRoom, inUse.cellSize.width());
  EXPECT_LT(inUse.captionRoom, l.xSpacing);
  // Every row and every page on the printable area.
  EXPECT_LE(l.imageXOffset + (l.imagesPerLine - 1) * l.xSpacing + inUse.captionRoom, device.printable.width());
  EXPECT_LE(l.imageYOffset + (l.linesPerPage - 1) * l.ySpacing + l.captionYOffset + device.lineHeight,
            device.printable.height());
  EXPECT_GE(l.imagesPerLine, paper.size == QPageSize::Letter ? 10 : 9);
  EXPECT_GE(l.linesPerPage, 15);
}

INSTANTIATE_TEST_SUITE_P(PapersAndResolutions, WorkedOutLayoutTest,
                         ::testing::Combine(::testing::Values(kLetterBorderless, kA4WithMargins),
                                            ::testing::Values(150, 300, 600, 1200)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "At" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(SheetLayoutFitTest, TheUsersValuesStayInDotsAndTheRestFollowThem) {
  auto printer = printerOn(kLetterBorderless, 300);
  const SheetDevice device = sheetDeviceOf(*printer, 15, 15);
  PrintLayout held;
  held.xSpacing = 60;  // narrower than a cell: the user asked for it
  held.printScale = 3;
  LayoutChoice chosen;
  chosen.fields = {LayoutField::XSpacing, LayoutField::PrintScale};
  const SheetLayoutInUse inUse = fitSheetLayout(held, chosen, device);
  EXPECT_EQ(inUse.layout.xSpacing, 60);
  EXPECT_EQ(inUse.cellSize, QSize(300, 300));
  EXPECT_EQ(inUse.captionRoom, 0);  // captions print whole
  // Rows clear the three-times cells; the columns count the user's pitch.
  EXPECT_GT(inUse.layout.captionYOffset, 300);
  EXPECT_GT(inUse.layout.ySpacing, inUse.layout.captionYOffset);
  EXPECT_EQ(inUse.layout.imagesPerLine, (2550 - 75 - 150 - 300) / 60 + 1);

  // A layout given whole is used exactly.
  const PrintLayout whole{false, 1, 10, 20, 0, 5, 30, 40, 2, 3};
  const SheetLayoutInUse exact = fitSheetLayout(whole, LayoutChoice::all(), device);
  EXPECT_EQ(exact.layout.ySpacing, 40);
  EXPECT_EQ(exact.layout.captionXOffset, 0);
  EXPECT_FALSE(exact.layout.printIconCaption);
}

TEST(SheetLayoutFitTest, TheUsersValuesAreTheStoredTheHeldAndTheTyped) {
  settings::write(settings::CaptionXOffset, QStringLiteral("0"));
  PrintLayout held;
  held.linesPerPage = 4;
  const LayoutChoice choice = LayoutChoice::ofUser(held, {LayoutField::ImageLeft});
  EXPECT_EQ(choice.fields,
            (std::set<LayoutField>{LayoutField::ImageLeft, LayoutField::CaptionLeft, LayoutField::LinesPerPage}));
  EXPECT_FALSE(choice.caption);
  settings::write(settings::PrintIconCaption, QStringLiteral("0"));
  EXPECT_TRUE(LayoutChoice::ofUser(held, {}).caption);
}

// The 30-entry album printed into a PDF and read back from the pixels at
// 150 dpi.
class SheetAlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.folder_ = folder.path();
    source.names_ = test::makeSheetAlbum(folder.path());
    source.shown_ = source.names_.size();
  }
  QString pdfPath() const { return folder.filePath(QStringLiteral("sheet.pdf")); }
  QStringList overlaps() const {
    EXPECT_EQ(test::pdfPageCount(pdfPath()), 1);
    return test::overlapsOn(readBack(), test::kSheetEntries - 1, test::kTextEntry);
  }
  test::SheetPixels readBack() const { return test::readSheet(test::pdfPageImage(pdfPath(), 1, 150), 150); }

  QTemporaryDir folder;
  SharedValues values;
  Desktop desktop;
  ScriptedPrompter prompter;
  AppContext context{prompter, desktop, values};
  test::ListSource source;
};

class SheetPixelsTest : public SheetAlbumTest, public ::testing::WithParamInterface<int> {};

TEST_P(SheetPixelsTest, NeverSetLayoutPrintsNothingOverAnything) {
  PrinterChoice printers;
  printers.use(printerOn(kA4WithMargins, GetParam(), pdfPath()));
  PrintCommands commands(context, printers, source);
  commands.setScreenTwips(15, 15);
  commands.printSheet();

  EXPECT_TRUE(prompter.calls().empty()) << prompter.lastCall().text.toStdString();
  EXPECT_EQ(overlaps(), QStringList());
  EXPECT_NEAR(test::cellInches(readBack()), 1.0 / 3, 1.5 / 150);
}

TEST_F(SheetAlbumTest, TheCheckSeesTheSheetOfALayoutMadeForAnotherResolution) {
  // The fault as users met it: spacing worked out for 300 dpi, cells drawn
  // at the 1200 dpi a printer claimed.
  auto printer = printerOn(kA4WithMargins, 1200, pdfPath());
  auto at300 = printerOn(kA4WithMargins, 300);
  SheetLayoutInUse inUse = fitSheetLayout(PrintLayout{}, LayoutChoice{}, sheetDeviceOf(*at300, 15, 15));
  inUse.cellSize = QSize(400, 400);
  SheetPrinter sheet(context, source);
  ASSERT_TRUE(sheet.print(printer.get(), inUse));
  EXPECT_FALSE(overlaps().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SheetPixelsTest, ::testing::Values(150, 300, 600, 1200),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace
}  // namespace gw
