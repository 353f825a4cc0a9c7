// BMPtoICO: the icon bytes for each depth, the bitmaps it refuses, and the
// replacement of an existing icon.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "IconTestData.h"
#include "TestEnvironment.h"
#include "Unprivileged.h"
#include "icons/BmpToIco.h"

namespace gw {
namespace {

using test::bitmapFile;
using test::BitmapShape;

// Builds bitmaps in memory, has BMPtoICO turn them into icons in a temporary folder, and compares
// the resulting bytes or error with the expected ones. The two readers here take little-endian
// fields out of a finished icon for the parameterised layout test. The remaining tests begin with
// an icon already on disk, and check that a successful call replaces it whole while a failed one
// leaves its content alone.
quint32 le32(const QByteArray& b, int at) {
  return uchar(b[at]) | (uchar(b[at + 1]) << 8) | (uchar(b[at + 2]) << 16) | (quint32(uchar(b[at + 3])) << 24);
}
// The bytes go through uchar because plain char may be signed, and a byte of 0x80 or more would
// then set all the upper bits.
quint16 le16(const QByteArray& b, int at) { return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8)); }

// The sizes depend on each other: sizeField is 40 header bytes + table + pixels + 128 mask bytes,
// and fileBytes adds the 22 bytes before the header. At 4 bits that is 40 + 64 + 512 + 128 = 744,
// and 744 + 22 = 766.
struct DepthCase {
  int bits;
  int table;
  int pixels;
  quint32 sizeField;
  int fileBytes;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.bits << " bits"; }

class BmpToIcoDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(BmpToIcoDepth, CopiesTableAndRowsIntoTheTemplate) {
  const DepthCase c = GetParam();
  QTemporaryDir folder;
  // A gap before the rows shows that the rows are read at the offset of
  // byte 10, not directly after the colour table.
  const QByteArray bitmap = bitmapFile(BitmapShape{c.bits, 32, 32, 0, 12});
  const QString bmp = test::writeFile(folder.filePath("in.bmp"), bitmap);
  const QString ico = folder.filePath("out.ico");
  ASSERT_TRUE(BMPtoICO(bmp, ico).ok());

  const QByteArray icon = test::readFile(ico);
  // Stops here on a wrong size, because the fixed offsets below would read past the end of a short
  // icon.
  ASSERT_EQ(icon.size(), c.fileBytes);
  EXPECT_EQ(le16(icon, 0), 0);
  EXPECT_EQ(le16(icon, 2), 1);
  EXPECT_EQ(le16(icon, 4), 1);
  EXPECT_EQ(uchar(icon[6]), 32);
  EXPECT_EQ(uchar(icon[7]), 32);
  EXPECT_EQ(uchar(icon[8]), 0) << "colour count stays 0, also at 4 bits";
  EXPECT_EQ(icon.mid(9, 5), QByteArray(5, '\0')) << "reserved, planes and bits of the entry are 0";
  EXPECT_EQ(le32(icon, 14), c.sizeField);
  EXPECT_EQ(le32(icon, 18), 22u);
  EXPECT_EQ(le32(icon, 22), 40u);
  EXPECT_EQ(le32(icon, 26), 32u);
  // The height in an icon's header counts colour rows and mask rows together, so 32 becomes 64.
  EXPECT_EQ(le32(icon, 30), 64u);
  EXPECT_EQ(le16(icon, 34), 1);
  EXPECT_EQ(le16(icon, 36), c.bits);
  EXPECT_EQ(icon.mid(38, 24), QByteArray(24, '\0'));
  // The table follows 14 + 40 header bytes in the bitmap, but 22 + 40 in the icon.
  EXPECT_EQ(icon.mid(62, c.table), bitmap.mid(54, c.table));
  EXPECT_EQ(icon.mid(62 + c.table, c.pixels), bitmap.mid(54 + c.table + 12, c.pixels));
  EXPECT_EQ(icon.right(128), QByteArray(128, '\0')) << "the mask is all zero";
  EXPECT_EQ(icon.size() - 128, 62 + c.table + c.pixels) << "the mask starts right after the rows";
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpToIcoDepth,
                         testing::Values(DepthCase{4, 64, 512, 744, 766}, DepthCase{8, 1024, 1024, 2216, 2238},
                                         DepthCase{16, 0, 2048, 2216, 2238}, DepthCase{24, 0, 3072, 3240, 3262}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

struct RefusedCase {
  const char* name;
  QByteArray bitmap;
};

TEST(BmpToIco, RefusesBitmapsItCannotCopyAndKeepsTheOldIcon) {
  QByteArray truncated = bitmapFile(BitmapShape{8});
  truncated.chop(1);
  QByteArray shortHeader = bitmapFile(BitmapShape{24});
  test::put32(shortHeader, 14, 12);
  QByteArray pastTheEnd = bitmapFile(BitmapShape{24});
  // Added in 32 bits, this offset and the 3072 row bytes would wrap to 3056 and seem to lie inside
  // the file, so the case also covers overflow in the bounds check.
  test::put32(pastTheEnd, 10, 0xfffffff0u);
  QByteArray notABitmap = bitmapFile(BitmapShape{24});
  notABitmap[0] = 'X';
  QByteArray topDown = bitmapFile(BitmapShape{24, 32, -32});
  const RefusedCase cases[] = {
      {"1 bit", bitmapFile(BitmapShape{1})},
      {"32 bits", bitmapFile(BitmapShape{32})},
      {"run-length compressed", bitmapFile(BitmapShape{8, 32, 32, 1})},
      {"truncated rows", truncated},
      {"only the file header", bitmapFile(BitmapShape{24}).left(20)},
      {"empty", QByteArray()},
      {"OS/2 header", shortHeader},
      {"pixel offset past the end", pastTheEnd},
      {"not a bitmap", notABitmap},
      {"64 x 64", bitmapFile(BitmapShape{24, 64, 64})},
      {"top row first", topDown},
  };
  QTemporaryDir folder;
  const QString ico = folder.filePath("keep.ico");
  const QByteArray previous("previous icon");
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh for each case, so that damage done by one cannot show up in the next.
    test::writeFile(ico, previous);
    const QString bmp = test::writeFile(folder.filePath("in.bmp"), c.bitmap);
    const Status result = BMPtoICO(bmp, ico);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errorNumber(), err::InvalidFileFormat);
    EXPECT_FALSE(result.failure().text.isEmpty());
    EXPECT_EQ(test::readFile(ico), previous);
  }
  // The two are in.bmp and keep.ico. Hidden files count as well, since a temporary file's name may
  // start with a dot.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST(BmpToIco, ReplacesAnExistingIconAndReportsFileErrors) {
  QTemporaryDir folder;
  const QString bmp = test::writeFile(folder.filePath("in.bmp"), bitmapFile(BitmapShape{4}));
  // Longer than the 766 bytes of the result: overwriting it without truncation would leave 5000
  // bytes and fail the size check.
  const QString ico = test::writeFile(folder.filePath("old.ico"), QByteArray(5000, 'x'));
  ASSERT_TRUE(BMPtoICO(bmp, ico).ok());
  EXPECT_EQ(QFileInfo(ico).size(), 766) << "replaced, not appended to";

  EXPECT_EQ(BMPtoICO(folder.filePath("missing.bmp"), ico).errorNumber(), err::FileNotFound);
  EXPECT_EQ(BMPtoICO(folder.path(), ico).errorNumber(), err::PathFileAccess) << "a folder as the bitmap";
  EXPECT_FALSE(BMPtoICO(bmp, folder.filePath("no/such/folder/x.ico")).ok());
  EXPECT_FALSE(BMPtoICO(bmp, folder.path()).ok()) << "a folder as the target";
  EXPECT_EQ(QFileInfo(ico).size(), 766);
}

TEST(BmpToIco, UnwritableFolderLeavesTheIconUntouched) {
  GW_RUN_UNPRIVILEGED();
  QTemporaryDir folder;
  const QString bmp = test::writeFile(folder.filePath("in.bmp"), bitmapFile(BitmapShape{24}));
  QDir(folder.path()).mkdir("locked");
  const QString ico = test::writeFile(folder.filePath("locked/icon.ico"), "old");
  // Without write permission on the folder no file can be created or renamed in it, though the
  // icon inside can still be read.
  QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
  const Status result = BMPtoICO(bmp, ico);
  // Restored before the checks, so that the temporary folder can be removed whatever they find.
  QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(result.errorNumber(), err::PathFileAccess);
  EXPECT_EQ(test::readFile(ico), QByteArray("old"));
}

// A read-only icon cannot be opened for writing, so it is not replaced.
TEST(BmpToIco, ReadOnlyIconIsNotReplaced) {
  GW_RUN_UNPRIVILEGED();
  QTemporaryDir folder;
  const QString bmp = test::writeFile(folder.filePath("in.bmp"), bitmapFile(BitmapShape{24}));
  const QString ico = test::writeFile(folder.filePath("icon.ico"), "old");
  // Only the file is locked. The folder stays writable, so renaming a new file over the icon would
  // succeed; the refusal has to come from the icon's own permissions.
  QFile::setPermissions(ico, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_EQ(BMPtoICO(bmp, ico).errorNumber(), err::PathFileAccess);
  EXPECT_EQ(test::readFile(ico), QByteArray("old"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  QFile::setPermissions(ico, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
}  // namespace gw
