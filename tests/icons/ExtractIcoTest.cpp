// ExtractICO: a library's icon through the canvas, the temporary bitmap and
// BMPtoICO, at each display depth.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"
#include "icons/IconBatchExtractor.h"
#include "icons/ProgramIcons.h"
#include "platform/Paths.h"
#include "ScriptedPrompter.h"

namespace gw {
namespace {

// Extracts icons from a library built afresh for each test and checks the resulting ICO files by
// size, by pixel and byte for byte. SetUp puts the library in a temporary folder, options()
// supplies the canvas colour, the depth and the work bitmap's path, and the tests pass these to
// ExtractICO or IconBatchExtractor. Index 0 is a red 24-bit icon and index 1 a blue 4-bit one.
// Successive extractions in one test share the work bitmap, so it shows the latest of them.
class ExtractIco : public testing::Test {
 protected:
  // ASSERT_FALSE returns from the function it stands in, which a constructor would not allow.
  // After a fatal failure here googletest skips the test body.
  void SetUp() override {
    QString why;
    library_ = test::buildLibrary(folder_.path(),
                                  {{"1", test::iconFile({test::iconDib(test::solidIcon(QColor(200, 0, 0)), 24)})},
                                   {"2", test::iconFile({test::iconDib(test::solidIcon(QColor(0, 0, 200)), 4)})}},
                                  test::Machine::X64, &why);
    ASSERT_FALSE(library_.isEmpty()) << why.toStdString();
  }
  ExtractOptions options(int depth) const { return {QColor(10, 200, 30), depth, folder_.filePath("glyphtmp.bmp")}; }
  QTemporaryDir folder_;
  QString library_;
};

TEST_F(ExtractIco, WritesAnOpaqueIconAtTheDisplayDepth) {
  // Each size is 22 bytes of icon directory, 40 of header, the palette, 32x32 pixels and a
  // 128-byte mask. Four bits give 22+40+64+512+128 = 766, eight give 22+40+1024+1024+128 = 2238,
  // and 24 give 22+40+3072+128 = 3262. Depth 1 is therefore stored as 4 bits, 15 and 16 as 8, and
  // 32 as 24.
  const struct {
    int displayDepth;
    qint64 bytes;
  } cases[] = {{4, 766}, {8, 2238}, {16, 2238}, {24, 3262}, {32, 3262}, {15, 2238}, {1, 766}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.displayDepth);
    const QString target = folder_.filePath(QStringLiteral("icon%1.ico").arg(c.displayDepth));
    const Status done = ExtractICO(library_, 0, target, options(c.displayDepth));
    ASSERT_TRUE(done.ok()) << done.failure().text.toStdString();
    const QByteArray bytes = test::readFile(target);
    ASSERT_EQ(bytes.size(), c.bytes);
    EXPECT_EQ(bytes.right(128), QByteArray(128, '\0')) << "the mask is empty";
    const Outcome<IconImage> icon = readIconFile(target);
    ASSERT_TRUE(icon.ok());
    // Smaller depths store palette entries, so exact colours are compared only where each pixel
    // holds its own RGB value.
    if (c.displayDepth >= 24) {
      // The clear corner took the canvas colour; the rest is the icon's.
      EXPECT_EQ(icon->color.pixel(1, 1), qRgb(10, 200, 30));
      EXPECT_EQ(icon->color.pixel(20, 20), qRgb(200, 0, 0));
    }
  }
}

TEST_F(ExtractIco, FailuresLeaveTheTargetAlone) {
  const QString target = test::writeFile(folder_.filePath("keep.ico"), "old");
  // The library holds indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_EQ(ExtractICO(library_, 2, target, options(24)).errorNumber(), err::InvalidPropertyValue);
  EXPECT_EQ(ExtractICO(folder_.filePath("none.dll"), 0, target, options(24)).errorNumber(), err::FileNotFound);
  EXPECT_FALSE(ExtractICO(library_, 0, folder_.filePath("no/such/x.ico"), options(24)).ok());
  EXPECT_EQ(test::readFile(target), QByteArray("old"));
}

TEST_F(ExtractIco, UsesTheDesktopDepthAndTheWorkBitmap) {
  ScriptedPrompter prompter;
  Desktop desktop;
  SharedValues values;
  AppContext context{prompter, desktop, values};
  desktop.forceScreenDepth(16);
  const QString target = folder_.filePath("second.ico");
  ASSERT_TRUE(ExtractICO(context, library_, 1, target).ok());
  EXPECT_EQ(QFileInfo(target).size(), 2238);
  EXPECT_TRUE(QFileInfo(userWorkFile("glyphtmp.bmp")).isFile()) << "the temporary bitmap stays";
}

TEST_F(ExtractIco, ABatchWritesWhatSingleExtractionsWrite) {
  for (const int depth : {4, 8, 16, 24}) {
    SCOPED_TRACE(depth);
    ASSERT_TRUE(ExtractICO(library_, 0, folder_.filePath("single0.ico"), options(depth)).ok());
    ASSERT_TRUE(ExtractICO(library_, 1, folder_.filePath("single1.ico"), options(depth)).ok());
    const QByteArray singleBitmap = test::readFile(folder_.filePath("glyphtmp.bmp"));
    // The bitmap just read belongs to icon 1. Removing it means the comparison at the end of the
    // loop cannot pass on a leftover.
    QFile::remove(folder_.filePath("glyphtmp.bmp"));

    const Outcome<ProgramIcons> program = ProgramIcons::open(library_);
    ASSERT_TRUE(program.ok());
    IconBatchExtractor batch(*program, options(depth));
    ASSERT_TRUE(batch.extract(0, folder_.filePath("batch0.ico")).ok());
    ASSERT_TRUE(batch.extract(1, folder_.filePath("batch1.ico")).ok());
    // A bad index between good extractions and finish() fails alone: finish() still succeeds and
    // the bitmap is still icon 1's.
    EXPECT_EQ(batch.extract(7, folder_.filePath("batch7.ico")).errorNumber(), err::InvalidPropertyValue);
    ASSERT_TRUE(batch.finish().ok());
    EXPECT_EQ(test::readFile(folder_.filePath("batch0.ico")), test::readFile(folder_.filePath("single0.ico")));
    EXPECT_EQ(test::readFile(folder_.filePath("batch1.ico")), test::readFile(folder_.filePath("single1.ico")));
    EXPECT_EQ(test::readFile(folder_.filePath("glyphtmp.bmp")), singleBitmap) << "the last icon's bitmap stays";
  }
}

}  // namespace
}  // namespace gw
