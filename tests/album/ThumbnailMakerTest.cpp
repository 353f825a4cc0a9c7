/*
 * Runs real picture files through ThumbnailMaker and checks the picture's size, sample pixels and
 * information line, or the error for files that give no picture. Each test writes its inputs to a
 * temporary folder or takes stored fixtures, then hands the maker an ImageFile job. Most makers
 * here have no cache and so decode the file; the test of turned photos adds one to check that both
 * ways agree. Failure has to be ruled out before the picture is looked at, which is why those
 * checks are ASSERTs.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/ThumbnailCache.h"
#include "album/ThumbnailMaker.h"

namespace gw {
namespace {

// The longer side fills the box and the other follows in proportion, rounded to the nearest pixel:
// anim.gif gets 34 * 480 / 640 = 25.5, so 26. Small pictures are enlarged too, 8 x 4 to 32 x 16.
// In thin.gif the width comes to 0.85 and must still be 1, as a picture without width could not be
// shown.
TEST(ThumbnailMaker, FitsImagesInto32AndGifsInto34) {
  struct Case {
    const char* name;
    int width, height;
    QSize expected;
  } cases[] = {
      {"wide.png", 640, 480, {32, 24}}, {"tall.png", 100, 400, {8, 32}},    {"square.bmp", 50, 50, {32, 32}},
      {"small.png", 8, 4, {32, 16}},    {"photo.jpg", 1600, 900, {32, 18}}, {"anim.gif", 640, 480, {34, 26}},
      {"thin.gif", 10, 400, {1, 34}},
  };
  QTemporaryDir dir;
  const ThumbnailMaker maker;
  for (const Case& c : cases) {
    const QString path = test::makeImage(dir.filePath(c.name), c.width, c.height, QColor(10, 200, 30));
    const ThumbnailResult result = maker.make({ThumbnailJobKind::ImageFile, path, 0});
    // The message reads through failure, which is set only when the assertion fails; gtest builds
    // the message in that case alone.
    ASSERT_FALSE(result.failure) << c.name << ": " << result.failure->text.toStdString();
    EXPECT_EQ(result.picture.size(), c.expected) << c.name;
    // The line gives the size of the file's picture, not of the thumbnail. Only its start is
    // compared, since the rest depends on the format and the encoder.
    EXPECT_TRUE(result.infoLine.startsWith(QStringLiteral("(%1x%2x").arg(c.width).arg(c.height))) << c.name;
  }
}

// The photo formats read through libheif and OpenJPEG, as the helpers make
// their thumbnails (fixtures ImageMagick wrote).
TEST(ThumbnailMaker, ModernPhotoFormatsGetThumbnailsAndInformation) {
  // The lines are compared whole, byte count included, so writing a fixture anew means changing
  // its text here. 16,777,216 is 2 to the 24th, the colours of 24 bits. The 7 x 5 pictures are
  // enlarged to 32 wide, and 32 * 5 / 7 = 22.86 rounds to 23.
  const struct {
    const char* file;
    QSize expected;
    const char* info;
  } cases[] = {{"modern/gradient.avif", {32, 24}, "(32x24x16,777,216) 348 bytes"},
               {"modern/gradient.heic", {32, 24}, "(32x24x16,777,216) 843 bytes"},
               {"modern/four.jp2", {32, 23}, "(7x5x16,777,216) 290 bytes"},
               {"modern/four.j2k", {32, 23}, "(7x5x16,777,216) 205 bytes"}};
  const ThumbnailMaker maker;
  for (const auto& c : cases) {
    const ThumbnailResult result =
        maker.make({ThumbnailJobKind::ImageFile, test::fixturePath(QString::fromLatin1(c.file)), 0});
    ASSERT_FALSE(result.failure) << c.file << ": " << result.failure->text.toStdString();
    EXPECT_EQ(result.picture.size(), c.expected) << c.file;
    EXPECT_EQ(result.infoLine, QString::fromLatin1(c.info)) << c.file;
  }
}

// A photo stored 2W x W, left half red and right half blue, with EXIF
// orientation 6 (shown turned clockwise), written by PIL in each container.
bool makeTurnedPhotos(const QString& folder, int side) {
  // Tag 274 is the orientation. JPEG, PNG and WebP carry it in an EXIF block, whereas a TIFF holds
  // it among its own tags, hence the separate save.
  static const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "w = int(sys.argv[2])\n"
      "im = Image.new('RGB', (2 * w, w), (0, 0, 255))\n"
      "im.paste((255, 0, 0), (0, 0, w, w))\n"
      "exif = Image.Exif()\n"
      "exif[274] = 6\n"
      "for ext in ('jpg', 'png', 'webp'):\n"
      "    im.save('%s/turned.%s' % (sys.argv[1], ext), exif=exif.tobytes())\n"
      "im.save(sys.argv[1] + '/turned.tif', tiffinfo={274: 6})\n";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(script), folder, QString::number(side)});
  // False when Python cannot start, takes over a minute or ends with an error, such as PIL not
  // being installed. The exit code is read only once the process has finished.
  return python.waitForFinished(60000) && python.exitCode() == 0;
}

// Shown upright: red above blue, and the information line tells the
// upright size; from the file and again from the shared cache.
TEST(ThumbnailMaker, TurnedPhotosAreShownUpright) {
  // The stored photos are 120 x 60 and 600 x 300. The first fits within a 128-pixel normal
  // thumbnail and is not cached, so both of its passes decode the file; only the second size tries
  // the way through the cache.
  for (const int side : {60, 300}) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeTurnedPhotos(dir.path(), side));
    // Kept in the test's own folder, so that no thumbnail of an earlier run can answer. It is
    // declared before the maker that points to it and so outlives it.
    const ThumbnailCache cache(dir.filePath(QStringLiteral("thumbnails")));
    const ThumbnailMaker maker(&cache);
    for (const char* extension : {"jpg", "png", "webp", "tif"}) {
      const QString path = dir.filePath(QStringLiteral("turned.") + QLatin1String(extension));
      for (const char* pass : {"from the file", "again"}) {
        SCOPED_TRACE(path.toStdString() + " " + pass);
        const ThumbnailResult result = maker.make({ThumbnailJobKind::ImageFile, path, 0});
        ASSERT_FALSE(result.failure) << result.failure->text.toStdString();
        ASSERT_EQ(result.picture.size(), QSize(16, 32));
        // Turning clockwise brings the stored left half to the top, so row 4 is red and row 28
        // blue. Both rows lie well away from the border at 16, and the bound of 200 leaves room
        // for lossy formats.
        EXPECT_GT(qRed(result.picture.pixel(8, 4)), 200);
        EXPECT_GT(qBlue(result.picture.pixel(8, 28)), 200);
        EXPECT_TRUE(result.infoLine.startsWith(QStringLiteral("(%1x%2x").arg(side).arg(2 * side)))
            << result.infoLine.toStdString();
      }
    }
  }
}

// A 5-6-5 bitmap of the brightest value: white, not the 248, 252, 248 of a
// reader that shifts the channels up (the thumbnail's reader is the
// imaging component's, which widens them).
TEST(ThumbnailMaker, SixteenBitBitmapsAreWidenedLikeEverywhereElse) {
  QTemporaryDir dir;
  constexpr int kWidth = 40, kHeight = 20;
  QByteArray bitmap("BM");
  // Appends the lowest bytes of the value, least significant first, as a bitmap stores its
  // numbers: 66 in 4 bytes becomes 42 00 00 00 in hex.
  auto put = [&bitmap](quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) bitmap.append(char((value >> (8 * i)) & 0xFF));
  };
  // The pixels follow the 14-byte file header, the 40-byte information header and three 4-byte
  // colour masks, so they begin at byte 66. The whole file is 66 + 40 * 2 * 20 = 1666 bytes.
  const quint32 pixelsAt = 14 + 40 + 12;
  put(pixelsAt + kWidth * 2 * kHeight, 4);
  put(0, 4);
  put(pixelsAt, 4);
  // The order and widths are those of the information header, so no entry may be moved.
  // Compression 3 announces the masks that end the list: 5 bits of red, 6 of green and 5 of blue.
  for (const auto& [value, bytes] : {std::pair{40u, 4},
                                     {kWidth, 4},
                                     {kHeight, 4},
                                     {1u, 2},
                                     {16u, 2},
                                     {3u, 4},
                                     {kWidth * 2u * kHeight, 4},
                                     {2835u, 4},
                                     {2835u, 4},
                                     {0u, 4},
                                     {0u, 4},
                                     {0xF800u, 4},
                                     {0x07E0u, 4},
                                     {0x001Fu, 4}})
    put(value, bytes);
  // Rows must fill whole groups of four bytes; 40 pixels of 2 bytes make 80, so no padding is
  // needed. Another width might need it.
  bitmap.append(QByteArray(kWidth * 2 * kHeight, char(0xFF)));
  const QString path = test::writeFile(dir.filePath(QStringLiteral("white565.bmp")), bitmap);
  const ThumbnailResult result = ThumbnailMaker().make({ThumbnailJobKind::ImageFile, path, 0});
  ASSERT_FALSE(result.failure) << result.failure->text.toStdString();
  EXPECT_EQ(result.picture.size(), QSize(32, 16));
  EXPECT_EQ(result.picture.pixel(16, 8), qRgb(255, 255, 255));
}

// A scalable picture is drawn at the slot's size: its edges stay sharp
// (a 16-pixel raster scaled up would blur them), and its information line
// gives its own size at 32 bits.
TEST(ThumbnailMaker, ScalablePicturesAreRenderedAtTheSlotsSize) {
  QTemporaryDir dir;
  const QByteArray svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"8\">"
      "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/><rect x=\"8\" width=\"8\" height=\"8\" fill=\"#0000ff\"/></svg>";
  const QString path = test::writeFile(dir.filePath(QStringLiteral("flag.svg")), svg);
  const ThumbnailResult result = ThumbnailMaker().make({ThumbnailJobKind::ImageFile, path, 0});
  ASSERT_FALSE(result.failure) << result.failure->text.toStdString();
  ASSERT_EQ(result.picture.size(), QSize(32, 16));
  // The drawing is doubled, which puts the colour border from x = 8 exactly between columns 15 and
  // 16. Pure colours on both sides show that nothing was blended.
  EXPECT_EQ(result.picture.pixel(15, 8), qRgb(255, 0, 0));
  EXPECT_EQ(result.picture.pixel(16, 8), qRgb(0, 0, 255));
  EXPECT_EQ(result.infoLine, QStringLiteral("(16x8x4,294,967,296) %1 bytes").arg(svg.size()));
}

TEST(ThumbnailMaker, DownscalingAveragesTheArea) {
  // Alternate black and white columns average to mid grey, where picking the
  // nearest pixel would give black or white.
  QTemporaryDir dir;
  // Halving to 32 x 32 makes each thumbnail pixel cover one black and one white column, whose mean
  // is 127.5. The tolerance of 10 leaves room for the filter's weights and rounding.
  QImage stripes(64, 64, QImage::Format_RGB32);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const QString path = dir.filePath("stripes.png");
  stripes.save(path);
  const ThumbnailResult result = ThumbnailMaker().make({ThumbnailJobKind::ImageFile, path, 0});
  ASSERT_FALSE(result.failure);
  EXPECT_NEAR(qGray(result.picture.pixel(16, 16)), 128, 10);
}

TEST(ThumbnailMaker, IconsKeepTheirSizeAndUndecodableFilesFail) {
  QTemporaryDir dir;
  const ThumbnailMaker maker;
  const ThumbnailResult icon = maker.make({ThumbnailJobKind::ImageFile, test::makeIcon(dir.filePath("a.ico")), 0});
  ASSERT_FALSE(icon.failure);
  EXPECT_EQ(icon.picture.size(), QSize(32, 32));
  EXPECT_EQ(qRed(icon.picture.pixel(5, 5)), 255);

  for (const char* name : {"junk.png", "junk.jpg", "junk.ico", "junk.xyz"}) {
    const ThumbnailResult junk = maker.make({ThumbnailJobKind::ImageFile, test::makeJunk(dir.filePath(name), 700), 0});
    ASSERT_TRUE(junk.failure) << name;
    // Which of the three errors comes up may depend on the reader that the extension leads to, so
    // any of them will do.
    EXPECT_TRUE(junk.failure->number == err::NotAnImage || junk.failure->number == err::InvalidPicture ||
                junk.failure->number == err::NoCodec)
        << name << " " << junk.failure->number;
    EXPECT_TRUE(junk.picture.isNull());
    // The size is filled in even though decoding failed.
    EXPECT_EQ(junk.fileSize, 700);
  }
  // A file that does not exist has an error of its own, distinct from those for contents that
  // cannot be decoded.
  const ThumbnailResult missing = maker.make({ThumbnailJobKind::ImageFile, dir.filePath("gone.png"), 0});
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->number, err::FileNotFound);
}

}  // namespace
}  // namespace gw
