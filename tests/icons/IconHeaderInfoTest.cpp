// The icon header reader: the three layouts, the unrecognized header, the
// number formats and files too short for the offsets.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "TestEnvironment.h"
#include "icons/IconHeaderInfo.h"

namespace gw {
namespace {

using test::put16;

// Header bytes with the given values at the reader's offsets.
struct Header {
  // Directory entry n starts at 6 + 16 n, so w0, w1 and w2 are the width bytes at 6, 22 and 38,
  // each followed by its height.
  int w0 = 0, h0 = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  // The depth field lies 14 bytes into a bitmap header that directly follows the directory: 6 + 16
  // + 14 = 36 for one entry, 52 for two and 116 for six.
  int b1 = 0, b2 = 0, b6 = 0;
  QByteArray bytes(int size = 118) const {
    // The buffer covers the last field, at 116 and 117, even when a shorter header is asked for;
    // the cut comes after all fields are written.
    QByteArray b(std::max(size, 118), '\0');
    b[6] = char(w0);
    b[7] = char(h0);
    b[22] = char(w1);
    b[23] = char(h1);
    b[38] = char(w2);
    b[39] = char(h2);
    put16(b, 36, quint16(b1));
    put16(b, 52, quint16(b2));
    put16(b, 116, quint16(b6));
    return b.left(size);
  }
};

TEST(IconHeaderInfo, DescribesEachLayoutInOrder) {
  // The depth is printed as two to its power, so 24 gives 16,777,216 and a depth of 0 gives x1. A
  // zero b1 is what lets the reader go on to the later layouts. The -1 is stored as 0xffff and
  // must be read as signed: it then prints no count, whereas 65535 would overflow.
  const struct {
    const char* name;
    Header header;
    // Passed apart from the header and only printed; the bytes are 118 long in each case.
    qint64 size;
    const char* expected;
  } cases[] = {
      {"single 4-bit", {32, 32, 0, 0, 0, 0, 4}, 766, "(32x32x16) 766 bytes"},
      {"single 8-bit, thousands", {32, 32, 0, 0, 0, 0, 8}, 2238, "(32x32x256) 2,238 bytes"},
      {"single 24-bit", {32, 32, 0, 0, 0, 0, 24}, 3262, "(32x32x16,777,216) 3,262 bytes"},
      {"first layout wins over the second", {16, 16, 0, 0, 0, 0, 1, 8}, 100, "(16x16x2) 100 bytes"},
      {"two entries", {48, 48, 32, 32, 0, 0, 0, 8}, 12345, "(48x48x256) 12,345 bytes"},
      {"six entries of 16, 32, 48", {16, 16, 32, 32, 48, 48, 0, 0, 4}, 7886, "(16x16) (32x32) (48x48) x16 7,886 bytes"},
      {"three entries, bits at 116 whatever they are",
       {16, 16, 32, 32, 48, 48, 0, 0, 0},
       1000000,
       "(16x16) (32x32) (48x48) x1 1,000,000 bytes"},
      {"a stored 0 prints as 0", {0, 0, 0, 0, 0, 0, 32}, 5, "(0x0x4,294,967,296) 5 bytes"},
      {"big bit count", {32, 32, 0, 0, 0, 0, 64}, 1, "(32x32x18,446,744,073,709,551,616) 1 bytes"},
      {"negative bit count", {32, 32, 0, 0, 0, 0, -1}, 766, "(32x32x) 766 bytes"},
      {"second entry 32 but third not 48", {16, 16, 32, 32, 32, 32}, 700, "UNRECOGNIZED ICON FORMAT"},
      {"all zero", {}, 118, "UNRECOGNIZED ICON FORMAT"},
  };
  for (const auto& c : cases) {
    const Outcome<QString> line = describeIconHeader(c.header.bytes(), c.size);
    ASSERT_TRUE(line.ok()) << c.name;
    EXPECT_EQ(*line, QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(IconHeaderInfo, ShortFilesReadZeroPastTheEnd) {
  const Header single{32, 32, 0, 0, 0, 0, 4};
  EXPECT_EQ(*describeIconHeader(single.bytes(37), 37), QStringLiteral("(32x32x16) 37 bytes"))
      << "the high byte of b1 is past the end and reads 0";
  // Now both bytes of b1 are gone. It reads 0, and with no second or third size no layout matches.
  EXPECT_EQ(*describeIconHeader(single.bytes(36), 36), QStringLiteral("UNRECOGNIZED ICON FORMAT"));
  EXPECT_EQ(*describeIconHeader(QByteArray(), 0), QStringLiteral("UNRECOGNIZED ICON FORMAT"));
  // The sizes end at byte 39 and are still there, but b6 at 116 is cut off: the 8 is lost and the
  // count becomes two to the power 0.
  const Header six{16, 16, 32, 32, 48, 48, 0, 0, 8};
  EXPECT_EQ(*describeIconHeader(six.bytes(100), 100), QStringLiteral("(16x16) (32x32) (48x48) x1 100 bytes"));
}

TEST(IconHeaderInfo, ABitCountBeyondTheDoubleRangeIsOverflow) {
  // A double holds powers of two up to 1023, so 1024 is the first depth that fails. The largest is
  // still printed in full digits, not as an exponent.
  const Outcome<QString> line = describeIconHeader(Header{32, 32, 0, 0, 0, 0, 1024}.bytes(), 766);
  ASSERT_FALSE(line.ok());
  EXPECT_EQ(line.errorNumber(), 6);
  const QString largest = *describeIconHeader(Header{32, 32, 0, 0, 0, 0, 1023}.bytes(), 766);
  EXPECT_TRUE(largest.startsWith("(32x32x89,884,656,743,115,795,386,")) << largest.toStdString();
  EXPECT_TRUE(largest.endsWith(",068,608) 766 bytes")) << largest.toStdString();
}

TEST(IconHeaderInfo, ReadsFilesAndReportsThoseItCannotOpen) {
  QTemporaryDir folder;
  const QString path = test::writeFile(folder.filePath("one.ico"), Header{32, 32, 0, 0, 0, 0, 4}.bytes(766));
  EXPECT_EQ(*sGetImageInfo_Icon(path), QStringLiteral("(32x32x16) 766 bytes"));
  // An empty file is no error here: it opens, reads as zeros and is described as unrecognized.
  // Only files that cannot be opened give a number.
  EXPECT_EQ(*sGetImageInfo_Icon(test::writeFile(folder.filePath("empty.ico"), {})),
            QStringLiteral("UNRECOGNIZED ICON FORMAT"));
  EXPECT_EQ(sGetImageInfo_Icon(folder.filePath("missing.ico")).errorNumber(), err::FileNotFound);
  QDir(folder.path()).mkdir("dir.ico");
  EXPECT_EQ(sGetImageInfo_Icon(folder.filePath("dir.ico")).errorNumber(), err::PathFileAccess);
}

TEST(IconHeaderInfo, ChoosesTheReaderByExtensionAndNameLength) {
  // The match ignores case and looks at the last three characters, but the name must be longer
  // than those three.
  EXPECT_TRUE(usesIconHeaderReader("/icons/app.ico"));
  EXPECT_TRUE(usesIconHeaderReader("/icons/APP.ICO"));
  EXPECT_TRUE(usesIconHeaderReader("/icons/xico")) << "the last three characters, dot or not";
  EXPECT_FALSE(usesIconHeaderReader("/icons/ico")) << "a file named exactly ico";
  EXPECT_FALSE(usesIconHeaderReader("/icons/app.bmp"));
}

TEST(IconHeaderInfo, FormatsThousands) {
  // Zero gives an empty string, unlike the 0 x 0 sizes above, which print their zeros.
  EXPECT_EQ(formatThousands(0), QString());
  EXPECT_EQ(formatThousands(7), QStringLiteral("7"));
  EXPECT_EQ(formatThousands(999), QStringLiteral("999"));
  EXPECT_EQ(formatThousands(1000), QStringLiteral("1,000"));
  EXPECT_EQ(formatThousands(65536), QStringLiteral("65,536"));
  EXPECT_EQ(formatThousands(1234567), QStringLiteral("1,234,567"));
}

}  // namespace
}  // namespace gw
