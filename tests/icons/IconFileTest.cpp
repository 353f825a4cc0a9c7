// The icon file reader (every depth, PNG entries, the choice of entry,
// damaged files) and the 4-bit writer with mask.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "TestEnvironment.h"
#include "icons/IconFile.h"

namespace gw {
namespace {

using test::iconDib;
using test::iconFile;
using test::patternImage;

// The largest difference of any channel (alpha included) between two
// images of the same size, or 256 when the sizes differ.
int largestDifference(const QImage& a, const QImage& b) {
  // 256 is one more than a channel can differ by, so images of unequal size fail under any
  // tolerance, and b is never read outside its bounds.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

TEST(IconReader, ReadsEveryDepthAndPngEntries) {
  // patternImage makes at most colours - 1 colours besides black, so each count fits the palette
  // of its depth: 16 gives 15 colours plus black at 4 bits. Sixteen-bit pixels keep 5 bits per
  // channel, and widening them again may turn 248 into 255, hence the tolerance of 7.
  const struct {
    const char* name;
    int bits;  // 0: PNG
    int colours;
    int tolerance;
  } cases[] = {
      {"1 bit", 1, 2, 0},       {"4 bits", 4, 16, 0},     {"8 bits", 8, 200, 0}, {"16 bits", 16, 1000, 7},
      {"24 bits", 24, 1000, 0}, {"32 bits", 32, 1000, 0}, {"PNG", 0, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage picture = patternImage(32, 32, c.colours, true);
    const QByteArray bytes = iconFile({c.bits ? iconDib(picture, c.bits) : test::pngBytes(picture)});
    const Outcome<IconImage> icon = decodeIconFile(bytes);
    ASSERT_TRUE(icon.ok()) << icon.failure().text.toStdString();
    // The PNG entry has no depth of its own in the table; the reader must report it as 32 bits.
    EXPECT_EQ(icon->bitsPerPixel, c.bits ? c.bits : 32);
    EXPECT_EQ(icon->mask.format(), QImage::Format_Mono);
    EXPECT_LE(largestDifference(iconToArgb(*icon), test::expectedArgb(picture)), c.tolerance);
    // The mask marks exactly the clear pixels.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(icon->mask.pixelIndex(x, y) == 1, qAlpha(picture.pixel(x, y)) < 128) << x << "," << y;
  }
}

TEST(IconReader, AgreesWithIcotoolOnTheFilesItMakes) {
  QTemporaryDir folder;
  // Twelve colours at most, the clear black included, so that even the 4-bit file can hold the
  // picture without loss and the comparison below can ask for a difference of 0.
  const QImage picture = patternImage(32, 32, 12, true);
  const QString png = folder.filePath("in.png");
  ASSERT_TRUE(picture.save(png, "PNG"));
  const struct {
    const char* name;
    QStringList options;
  } cases[] = {{"palette", {"-b", "8"}}, {"4 bits", {"-b", "4"}}, {"32 bits", {"-b", "32"}}, {"raw PNG", {"-r"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString ico = folder.filePath(QString::fromUtf8(c.name) + ".ico");
    QStringList arguments{"-c", "-o", ico};
    // The picture's path has to come last: for the raw case it is the argument of -r.
    arguments << c.options << png;
    // QProcess::execute gives a negative number when the program cannot be started, so a missing
    // icotool fails here too.
    ASSERT_EQ(QProcess::execute("icotool", arguments), 0) << "icotool (icoutils) is needed";
    const Outcome<IconImage> icon = readIconFile(ico);
    ASSERT_TRUE(icon.ok()) << icon.failure().text.toStdString();
    EXPECT_EQ(largestDifference(iconToArgb(*icon), test::expectedArgb(picture)), 0);
  }
}

TEST(IconReader, PicksThe32By32EntryWithTheMostColours) {
  const QImage small = patternImage(16, 16, 16, false);
  const QImage large = patternImage(48, 48, 16, false);
  const QImage wanted = patternImage(32, 32, 1000, true);
  // The wanted image is neither first, last, largest nor deepest by position alone: a 4-bit image
  // of the same size follows it, so a reader that takes the last 32 x 32 entry fails.
  const QByteArray bytes = iconFile(
      {iconDib(small, 4), iconDib(wanted, 24), iconDib(large, 8), iconDib(patternImage(32, 32, 16, false), 4)});
  const Outcome<IconImage> icon = decodeIconFile(bytes);
  ASSERT_TRUE(icon.ok());
  EXPECT_EQ(icon->bitsPerPixel, 24);
  EXPECT_EQ(largestDifference(iconToArgb(*icon), test::expectedArgb(wanted)), 0);
}

TEST(IconReader, ChoosesTheNearestSizeWhenThereIsNo32) {
  const auto entry = [](int side, int bits) { return IconEntryInfo{side, side, bits, false}; };
  EXPECT_EQ(chooseIconEntry({}), -1);
  // Size counts before depth: 32 x 32 at 8 bits beats both the same size at 4 bits and 48 x 48 at
  // 32 bits.
  EXPECT_EQ(chooseIconEntry({entry(16, 4), entry(32, 4), entry(32, 8), entry(48, 32)}), 2);
  // 16 is 16 away from 32 and 64 is 32 away, so the smaller is nearer.
  EXPECT_EQ(chooseIconEntry({entry(16, 32), entry(64, 32)}), 0);
  EXPECT_EQ(chooseIconEntry({entry(24, 8), entry(40, 8)}), 1) << "the larger on a tie";
  // 128 is 96 away and 256 is 224 away; the order in the file does not matter.
  EXPECT_EQ(chooseIconEntry({entry(256, 32), entry(128, 32)}), 1);
}

TEST(IconReader, ScalesAnotherSizeTo32) {
  const QImage small = patternImage(16, 16, 16, true);
  // The 16 x 16 entry is nearer to 32 than the 64 x 64 one, so the picture shown must come from
  // the small image.
  const Outcome<IconImage> icon =
      decodeIconFile(iconFile({iconDib(small, 4), iconDib(patternImage(64, 64, 16, false), 4)}));
  ASSERT_TRUE(icon.ok());
  ASSERT_EQ(icon->color.size(), QSize(32, 32));
  ASSERT_EQ(icon->mask.size(), QSize(32, 32));
  const QImage shown = iconToArgb(*icon);
  const QImage expected = test::expectedArgb(small);
  // Doubling repeats pixels without blending: each source pixel becomes a 2 x 2 block, so (5, 9)
  // shows source pixel (2, 4).
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(shown.pixel(x, y), expected.pixel(x / 2, y / 2)) << x << "," << y;

  // 48 to 32 is no whole factor, so only the resulting size is checked.
  const Outcome<IconImage> large = decodeIconFile(iconFile({iconDib(patternImage(48, 48, 1000, true), 32)}));
  ASSERT_TRUE(large.ok());
  EXPECT_EQ(large->color.size(), QSize(32, 32));
}

TEST(IconReader, RefusesDamagedFiles) {
  // The damage below goes into the first entry, the 32 x 32 one a reader prefers. The intact 16 x
  // 16 entry must not be used in its place.
  const QByteArray good =
      iconFile({iconDib(patternImage(32, 32, 16, true), 4), iconDib(patternImage(16, 16, 16, true), 8)});
  // Each call starts from a fresh copy of the good file, so a case holds a single damaged field.
  // The width is the field's length in bytes, 2 or 4.
  auto changed = [&](qsizetype at, quint32 value, int width) {
    QByteArray bytes = good;
    if (width == 2)
      test::put16(bytes, at, quint16(value));
    else
      test::put32(bytes, at, value);
    return bytes;
  };
  // The directory is 6 bytes plus two entries of 16, so the first image's header starts at 38.
  // Within it, width is at 4, doubled height at 8, depth at 14, compression at 16 and the colour
  // count at 32. The first entry's image offset is at 6 + 12. The truncated case keeps the 40-byte
  // header, the 64-byte palette and 100 of the 512 bytes of pixel rows.
  const qsizetype firstDib = 6 + 32;
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"directory only", good.left(6)},
      {"reserved not 0", changed(0, 1, 2)},
      {"type 3", changed(2, 3, 2)},
      {"no images", changed(4, 0, 2)},
      {"more entries than the file holds", changed(4, 60000, 2)},
      {"offset past the end", changed(6 + 12, 0xffffff00u, 4)},
      {"offset just at the end", changed(6 + 12, quint32(good.size()), 4)},
      {"huge width", changed(firstDib + 4, 100000, 4)},
      {"negative width", changed(firstDib + 4, quint32(-32), 4)},
      {"huge height", changed(firstDib + 8, 0x7fffffff, 4)},
      {"bits 7", changed(firstDib + 14, 7, 2)},
      {"compressed", changed(firstDib + 16, 2, 4)},
      {"header size past the end", changed(firstDib, 0x7fffffff, 4)},
      {"header size too small", changed(firstDib, 12, 4)},
      {"truncated in the rows", good.left(firstDib + 40 + 64 + 100)},
  };
  for (const auto& c : cases) {
    const Outcome<IconImage> icon = decodeIconFile(c.bytes);
    EXPECT_FALSE(icon.ok()) << c.name;
    if (!icon.ok()) {
      EXPECT_EQ(icon.errorNumber(), err::InvalidFileFormat) << c.name;
    }
  }
  // A colour count beyond the depth is read as the full table.
  EXPECT_TRUE(decodeIconFile(changed(firstDib + 32, 5000, 4)).ok());
  // Every shorter prefix is refused or read, never read past its end.
  for (qsizetype n = 0; n < good.size(); ++n) (void)decodeIconFile(good.left(n));
}

TEST(IconReader, ReportsFilesItCannotOpen) {
  QTemporaryDir folder;
  // A missing file, a folder and a file with nothing in it each have their own expected number;
  // the empty one opens and fails only as an icon.
  EXPECT_EQ(readIconFile(folder.filePath("missing.ico")).errorNumber(), err::FileNotFound);
  EXPECT_EQ(readIconFile(folder.path()).errorNumber(), err::PathFileAccess);
  EXPECT_EQ(readIconFile(test::writeFile(folder.filePath("empty.ico"), {})).errorNumber(), err::InvalidFileFormat);
  EXPECT_EQ(readIconFile("/dev/null").errorNumber(), err::PathFileAccess) << "a device is not a file";
}

TEST(IconDisplay, DrawsLikeThePlatformOnABackground) {
  IconImage icon;
  icon.color = QImage(3, 1, QImage::Format_RGB32);
  icon.color.setPixel(0, 0, qRgb(10, 20, 30));   // opaque
  icon.color.setPixel(1, 0, qRgb(0, 0, 0));      // transparent
  icon.color.setPixel(2, 0, qRgb(255, 0, 255));  // inverting
  icon.mask = QImage(3, 1, QImage::Format_Mono);
  icon.mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  // In a Format_Mono image setPixel takes an index, not a colour: 0 covers the background, 1 lets
  // it through.
  icon.mask.setPixel(0, 0, 0);
  icon.mask.setPixel(1, 0, 1);
  icon.mask.setPixel(2, 0, 1);
  // Where the mask is 1 the colour is XORed with the background: black leaves (0, 128, 255) as it
  // is, and (255, 0, 255) turns it into (255, 128, 0).
  const QImage drawn = drawIconOn(icon, QColor(0, 128, 255));
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(drawn.pixel(1, 0), qRgb(0, 128, 255));
  EXPECT_EQ(drawn.pixel(2, 0), qRgb(255, 128, 0));
  // Without a background there is nothing to invert, so the inverting pixel keeps its own colour
  // and is opaque.
  const QImage argb = iconToArgb(icon);
  EXPECT_EQ(argb.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(qAlpha(argb.pixel(1, 0)), 0);
  EXPECT_EQ(argb.pixel(2, 0), qRgb(255, 0, 255));
}

TEST(Icon4Writer, WritesA766ByteIconThatKeepsTheMask) {
  QImage color(32, 32, QImage::Format_RGB32);
  QImage mask(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Neither colour is in the 16-colour palette; the checks below expect the nearest entries,
      // (255, 0, 0) and (0, 0, 128).
      color.setPixel(x, y, (x + y) % 3 ? qRgb(250, 10, 10) : qRgb(0, 0, 130));
      // Only exactly white is transparent; near-white counts as black.
      mask.setPixel(x, y, x < 8 ? qRgb(255, 255, 255) : x < 10 ? qRgb(254, 255, 255) : qRgb(0, 0, 0));
      // Black under the clear columns, since any other colour there would invert the background.
      if (x < 8) color.setPixel(x, y, qRgb(0, 0, 0));
    }
  QTemporaryDir folder;
  const QString path = test::writeFile(folder.filePath("edit.ico"), "previous contents");
  ASSERT_TRUE(writeIcon4WithMask(color, mask, path).ok());
  const QByteArray bytes = test::readFile(path);
  // 6 for the header, 16 for one entry, 40 for the bitmap header, 64 for 16 colours, 512 for the
  // pixel rows and 128 for the mask.
  ASSERT_EQ(bytes.size(), 766);
  // Reserved 0, type 1, one image, 32 x 32. The length is given because the literal contains zero
  // bytes.
  EXPECT_EQ(bytes.left(8), QByteArray("\0\0\1\0\1\0\x20\x20", 8));

  const Outcome<IconImage> icon = readIconFile(path);
  ASSERT_TRUE(icon.ok());
  EXPECT_EQ(icon->bitsPerPixel, 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Columns 8 and 9 were near-white in the mask and must come back opaque.
      ASSERT_EQ(icon->mask.pixelIndex(x, y), x < 8 ? 1 : 0) << x << "," << y;
      const QRgb expected = x < 8 ? qRgb(0, 0, 0) : (x + y) % 3 ? qRgb(255, 0, 0) : qRgb(0, 0, 128);
      ASSERT_EQ(icon->color.pixel(x, y), expected) << x << "," << y;
    }
  // Qt's own icon reader sees the same picture.
  const QImage byQt(path, "ICO");
  // Also null when Qt's ICO format plugin is not installed.
  ASSERT_FALSE(byQt.isNull());
  EXPECT_EQ(largestDifference(byQt.convertToFormat(QImage::Format_ARGB32), iconToArgb(*icon)), 0);
}

TEST(Icon4Writer, AFailedWriteKeepsTheOldFile) {
  QTemporaryDir folder;
  EXPECT_FALSE(writeIcon4WithMask(QImage(32, 32, QImage::Format_RGB32), QImage(), folder.filePath("no/x.ico")).ok());
  const QString path = test::writeFile(folder.filePath("keep.ico"), "old");
  // Null images must be refused without emptying or replacing the file already there.
  EXPECT_FALSE(writeIcon4WithMask(QImage(), QImage(), path).ok());
  EXPECT_EQ(test::readFile(path), QByteArray("old"));
}

// A PNG entry runs to the end of the file; in a file beyond 2 GB (sparse
// here) its length does not fit an int, which once crashed the reader.
TEST(IconReader, ReadsAPngEntryOfAFileBeyondTwoGigabytes) {
  QTemporaryDir folder;
  const QImage picture = patternImage(32, 32, 16, true);
  const QString path = test::writeFile(folder.filePath("huge.ico"), iconFile({test::pngBytes(picture)}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // 3 << 30 is 3,221,225,472, beyond the largest int, so the cast has to come before the shift.
  // The added zeros follow the PNG's end chunk and do not change the picture.
  ASSERT_TRUE(file.resize(qint64(3) << 30));
  file.close();
  const Outcome<IconImage> icon = readIconFile(path);
  ASSERT_TRUE(icon.ok()) << icon.errorNumber();
  EXPECT_EQ(largestDifference(iconToArgb(*icon), test::expectedArgb(picture)), 0);
}

}  // namespace
}  // namespace gw
