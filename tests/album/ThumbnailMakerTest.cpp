#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AlbumTestSupport.h"
#include "TestEnvironment.h"
#include "album/ThumbnailMaker.h"

namespace gw {
namespace {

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
    ASSERT_FALSE(result.failure) << c.name << ": " << result.failure->text.toStdString();
    EXPECT_EQ(result.picture.size(), c.expected) << c.name;
    EXPECT_TRUE(result.infoLine.startsWith(QStringLiteral("(%1x%2x").arg(c.width).arg(c.height))) << c.name;
  }
}

// The photo formats read through libheif and OpenJPEG, as the helpers make
// their thumbnails (fixtures ImageMagick wrote).
TEST(ThumbnailMaker, ModernPhotoFormatsGetThumbnailsAndInformation) {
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
  EXPECT_EQ(result.picture.pixel(15, 8), qRgb(255, 0, 0));
  EXPECT_EQ(result.picture.pixel(16, 8), qRgb(0, 0, 255));
  EXPECT_EQ(result.infoLine, QStringLiteral("(16x8x4,294,967,296) %1 bytes").arg(svg.size()));
}

TEST(ThumbnailMaker, DownscalingAveragesTheArea) {
  // Alternate black and white columns average to mid grey, where picking the
  // nearest pixel would give black or white.
  QTemporaryDir dir;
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
    EXPECT_TRUE(junk.failure->number == err::NotAnImage || junk.failure->number == err::InvalidPicture ||
                junk.failure->number == err::NoCodec)
        << name << " " << junk.failure->number;
    EXPECT_TRUE(junk.picture.isNull());
    EXPECT_EQ(junk.fileSize, 700);
  }
  const ThumbnailResult missing = maker.make({ThumbnailJobKind::ImageFile, dir.filePath("gone.png"), 0});
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->number, err::FileNotFound);
}

}  // namespace
}  // namespace gw
