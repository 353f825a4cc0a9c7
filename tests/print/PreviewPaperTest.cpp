// The print preview's printer details, printable size and scale.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PrintFixtures.h"
#include "ScriptedPrompter.h"
#include "print/PreviewPaper.h"

namespace gw {
namespace {

TEST(PreviewPaperTest, KnownPapersAndTheirLandscapeSizes) {
  struct Case {
    int code;
    PaperOrientation orientation;
    const char* text;
  };
  for (const Case& c : {Case{kPaperLetter, PaperOrientation::Portrait, "7.5\" x 10.5\""},
                        Case{kPaperLetter, PaperOrientation::Landscape, "10.5\" x 7.5\""},
                        Case{kPaperLegal, PaperOrientation::Portrait, "7.5\" x 13.5\""},
                        Case{kPaperLegal, PaperOrientation::Landscape, "13.5\" x 7.5\""}}) {
    const std::optional<PrintableSize> size = knownPrintableSize(c.code, c.orientation);
    ASSERT_TRUE(size);
    EXPECT_EQ(paperSizeText(*size), QString::fromLatin1(c.text));
  }
  EXPECT_FALSE(knownPrintableSize(9, PaperOrientation::Portrait));
}

TEST(PreviewPaperTest, OtherPapersAreAsked) {
  struct Case {
    std::optional<QString> width, length;
    const char* text;
  };
  // Each side falls back on its own: an empty width becomes 7.5 while the typed length 14 is kept.
  // The fallbacks are the printable letter size, not the 8.5 and 11 offered as default texts.
  const Case cases[] = {
      {QStringLiteral("8.27"), QStringLiteral("11.69"), "8.27\" x 11.69\""},
      {std::nullopt, std::nullopt, "7.5\" x 10.5\""},                  // both cancelled
      {QString(), QStringLiteral("14"), "7.5\" x 14\""},               // empty answer
      {QStringLiteral("0"), QStringLiteral("abc"), "7.5\" x 10.5\""},  // no usable size
  };
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    // The answers are queued width first, in the order of the questions. A missing value is
    // scripted as a cancel, an empty string as an empty answer.
    for (const auto& answer : {c.width, c.length}) answer ? (void)prompter.type(*answer) : (void)prompter.cancel();
    EXPECT_EQ(paperSizeText(askPrintableSize(prompter)), QString::fromLatin1(c.text));
    // Cancelling the width does not end the questions; the length is asked for all the same.
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("PAPER WIDTH"));
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("Please enter paper width (in inches)"));
    EXPECT_EQ(prompter.calls()[0].defaultText, QStringLiteral("8.5"));
    EXPECT_EQ(prompter.calls()[1].title, QStringLiteral("PAPER LENGTH"));
    EXPECT_EQ(prompter.calls()[1].text, QStringLiteral("Please enter paper length (in inches)"));
    EXPECT_EQ(prompter.calls()[1].defaultText, QStringLiteral("11"));
  }
}

TEST(PreviewPaperTest, ScaleFromTheShortSides) {
  // The short side is 7.5 inches at 300 dots, 2250, and is shown as 170. The long side keeps the
  // proportion: 170 * 10.5 / 7.5 = 238. The frame is 7 wider and 5 higher than the page, giving
  // 177 by 243.
  const PreviewGeometry portrait = previewGeometry(PaperOrientation::Portrait, {7.5f, 10.5f}, 300, 15, 15);
  EXPECT_FLOAT_EQ(portrait.printableShortSide, 2250);
  EXPECT_FLOAT_EQ(portrait.previewShortSide, 170);
  EXPECT_DOUBLE_EQ(portrait.scale(), 170.0 / 2250.0);
  // Shaped like the printable area: 7.5 by 10.5 inches.
  EXPECT_EQ(portrait.page, QSize(170, 238));
  EXPECT_EQ(portrait.pageFrame, QSize(177, 243));
  EXPECT_EQ(portrait.window, QSize(480, 380));

  // In landscape the short side is the height, so 7.5 * 600 = 4500. The page turns to 238 by 170,
  // but the frame still adds 7 to the width and 5 to the height.
  const PreviewGeometry landscape = previewGeometry(PaperOrientation::Landscape, {10.5f, 7.5f}, 600, 15, 15);
  EXPECT_FLOAT_EQ(landscape.printableShortSide, 4500);
  EXPECT_EQ(landscape.page, QSize(238, 170));
  EXPECT_EQ(landscape.pageFrame, QSize(245, 175));
  const PreviewGeometry legal = previewGeometry(PaperOrientation::Portrait, {7.5f, 13.5f}, 300, 15, 15);
  // The longer paper changes only the long side: 170 * 13.5 / 7.5 = 306.
  EXPECT_EQ(legal.page, QSize(170, 306));
}

TEST(PreviewPaperTest, DetailsOfThePrinter) {
  QTemporaryDir folder;
  auto printer = test::pdfPrinter(folder.filePath(QStringLiteral("a.pdf")), 300);
  printer->setCopyCount(2);
  PrinterDetails details = printerDetails(*printer);
  EXPECT_EQ(details.resolution, 300);
  EXPECT_EQ(details.copies, 2);
  EXPECT_EQ(details.paperCode, kPaperLetter);
  EXPECT_EQ(details.orientation, PaperOrientation::Portrait);

  struct Case {
    QPageSize::PageSizeId size;
    int code;
  };
  // The same printer is changed between the cases, so the details have to be read anew each time.
  // A4 has no code of its own here and gives 0.
  for (const Case& c : {Case{QPageSize::Legal, kPaperLegal}, Case{QPageSize::A4, 0}}) {
    printer->setPageSize(QPageSize(c.size));
    EXPECT_EQ(printerDetails(*printer).paperCode, c.code);
  }
  // The page size is still A4 at this point, so the orientation is reported for papers without a
  // known code too.
  printer->setPageOrientation(QPageLayout::Landscape);
  EXPECT_EQ(printerDetails(*printer).orientation, PaperOrientation::Landscape);
}

// The text has the fewest digits that still read back as the same float. 8.27f needs three,
// although its exact value is slightly off, while a third needs eight, since 0.3333333 would be a
// different float. Whole numbers get no decimal point.
TEST(PreviewPaperTest, ShortestSingleText) {
  EXPECT_EQ(shortestSingleText(7.5f), QStringLiteral("7.5"));
  EXPECT_EQ(shortestSingleText(8.27f), QStringLiteral("8.27"));
  EXPECT_EQ(shortestSingleText(1.0f / 3.0f), QStringLiteral("0.33333334"));
  EXPECT_EQ(shortestSingleText(1325.0f), QStringLiteral("1325"));
}

}  // namespace
}  // namespace gw
