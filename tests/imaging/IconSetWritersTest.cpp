// The writers added after the classic formats, each file read back by
// programs other than this one (PIL, ImageMagick, icotool, Qt) and compared
// pixel for pixel, alpha included, where the format is lossless.

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QProcess>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "icons/IconFile.h"
#include "imaging/ByteOrder.h"
#include "imaging/FormatCodes.h"
#include "imaging/IcnsWriter.h"
#include "imaging/IconSizes.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"

using gw::test::ScratchFolder;
namespace imaging = gw::imaging;

namespace {

// 90 x 60, not square: a colour gradient, a half-transparent band and a
// clear corner, so resampling, alpha and the mask all show.
QImage sourcePicture() {
  QImage picture(90, 60, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // Clear in the top left 15 x 15 pixels, alpha 128 from row 41 down, opaque elsewhere. 128
      // lies just on the opaque side of the half-way test that masks use.
      const int alpha = x < 15 && y < 15 ? 0 : (y > 40 ? 128 : 255);
      picture.setPixel(x, y, qRgba(x * 255 / 89, y * 255 / 59, 200, alpha));
    }
  return picture;
}

// Scales with iconPictureAt, the program's own function, so the comparisons test how pictures are
// stored and not how they are resampled. The result keeps the order of the sizes, and readers must
// deliver theirs in the same order.
QList<QImage> expectedPictures(const QList<int>& sizes) {
  QList<QImage> pictures;
  for (int side : sizes) pictures.append(imaging::iconPictureAt(sourcePicture(), side));
  return pictures;
}

void expectSamePictures(const QList<QImage>& read, const QList<QImage>& expected, const char* reader) {
  SCOPED_TRACE(reader);
  // A wrong count ends only this helper, not the test that called it, so the remaining readers are
  // still compared.
  ASSERT_EQ(read.size(), expected.size());
  for (qsizetype i = 0; i < read.size(); ++i) {
    std::string why;
    EXPECT_TRUE(gw::test::samePixels(read[i], expected[i], &why)) << expected[i].width() << " pixels: " << why;
  }
}

// The quality argument means different things by format: the icon formats take the mask of sizes
// in it, WebP the quality. A failed save is recorded, but the path is still returned and the test
// goes on.
QString written(const ScratchFolder& folder, const char* name, int code, int bits, int quality) {
  const QString path = folder.path(QString::fromLatin1(name));
  const gw::Status saved = gw::saveImage(sourcePicture(), path, code, bits, quality);
  EXPECT_TRUE(saved) << (saved ? "" : saved.failure().text.toStdString());
  return path;
}

// Unpacks each entry into a PNG in the given folder, which should be empty beforehand, since every
// PNG found there is taken as a result.
QList<QImage> readWithIcotool(const QString& path, const QString& folder) {
  QDir().mkpath(folder);
  QProcess process;
  process.start(QStringLiteral("icotool"), {QStringLiteral("-x"), QStringLiteral("-o"), folder, path});
  EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
      << process.readAllStandardError().toStdString();
  QList<QImage> pictures;
  // icotool names its files ..._<index>_<w>x<h>x<bits>.png, index from 1.
  QStringList names = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
  // The index is the second part from the end, as in all_10_64x64x32.png. Comparing it as a number
  // puts 2 before 10, which sorting by name would not.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.section(QLatin1Char('_'), -2, -2).toInt() < b.section(QLatin1Char('_'), -2, -2).toInt();
  });
  for (const QString& name : names)
    pictures.append(QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_ARGB32));
  return pictures;
}

QList<QImage> readWithQt(const QString& path, const char* format) {
  QImageReader reader(path, format);
  QList<QImage> pictures;
  // Stops at the first picture that cannot be reached, so a broken entry shows up as a count that
  // is too low.
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) pictures.append(reader.read());
  return pictures;
}

// Entries that fail to decode are left out, and the caller notices through the number of pictures.
QList<QImage> readWithOwnIconReader(const QString& path) {
  const QByteArray bytes = gw::test::readFile(path);
  const gw::Outcome<QList<gw::IconEntryInfo>> entries = gw::readIconDirectory(bytes);
  QList<QImage> pictures;
  if (!entries) return pictures;
  for (int i = 0; i < entries->size(); ++i) {
    const gw::Outcome<gw::IconImage> icon = gw::decodeIconEntry(bytes, i);
    if (icon) pictures.append(gw::iconToArgb(*icon));
  }
  return pictures;
}

// Built once and returned by reference, so it stays valid for the whole run. The readers are
// compared against its order.
const QList<int>& everySize() {
  static const QList<int> sizes(imaging::kIconSizes.begin(), imaging::kIconSizes.end());
  return sizes;
}

}  // namespace

// One file with every size goes through five independent readers, and each must give back the same
// pixels in the same order.
TEST(MultiSizeIcon, EveryReaderSeesEverySizeWithItsAlpha) {
  ASSERT_TRUE(imaging::initialiseLimits());
  ScratchFolder folder;
  const QString path =
      written(folder, "all.ico", gw::format::WindowsIconAllSizes, 32, imaging::iconSizeMask(everySize()));
  // The same list gives the mask above and the expected pictures here, so a size added to the list
  // is tested without further change.
  const QList<QImage> expected = expectedPictures(everySize());
  std::string why;
  expectSamePictures(gw::test::readWithPil(path, &why), expected, "PIL");
  // The text is filled only when something fails, so an empty one shows that PIL ran to its end
  // and its pixels matched.
  EXPECT_EQ(why, "");
  expectSamePictures(readWithIcotool(path, folder.path("icotool")), expected, "icotool");
  expectSamePictures(gw::test::readWithImageMagick(path, &why), expected, "ImageMagick");
  expectSamePictures(readWithQt(path, "ico"), expected, "Qt");
  expectSamePictures(readWithOwnIconReader(path), expected, "this program's reader");
}

TEST(MultiSizeIcon, EntriesAscendBitmapsCarryTheirMaskAndTheLargestIsPng) {
  ScratchFolder folder;
  const QList<int> sizes{256, 16, 48, 32};  // given in any order
  const QByteArray bytes = gw::test::readFile(
      written(folder, "four.ico", gw::format::WindowsIconAllSizes, 32, imaging::iconSizeMask(sizes)));
  // The number of entries follows two 16-bit fields in the 6-byte directory header.
  ASSERT_EQ(imaging::le16(bytes, 4), 4);
  const int ascending[] = {16, 32, 48, 256};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(ascending[i]);
    // Entries are 16 bytes each and follow the directory header directly, so the third one starts
    // at 38.
    const int entry = 6 + 16 * i;
    // The width has a single byte, and 256 is stored as 0.
    EXPECT_EQ(int(imaging::byteAt(bytes, entry)), ascending[i] % 256);
    EXPECT_EQ(imaging::le16(bytes, entry + 4), 1);
    EXPECT_EQ(imaging::le16(bytes, entry + 6), 32);
    // The entry holds the length of its data at offset 8 and the place in the file at 12.
    const QByteArray data = bytes.mid(imaging::le32(bytes, entry + 12), imaging::le32(bytes, entry + 8));
    if (ascending[i] == 256) {
      EXPECT_TRUE(data.startsWith("\x89PNG"));
      continue;
    }
    // The AND mask after the 32-bit rows: set exactly where alpha is under half.
    const int side = ascending[i];
    const QImage picture = imaging::iconPictureAt(sourcePicture(), side);
    // One bit a pixel, with rows padded to whole 32-bit words: 16 pixels take 4 bytes, 48 take 8.
    const int maskRow = ((side + 31) / 32) * 4;
    // Skips the 40-byte bitmap header and the colour rows, which need no padding at 4 bytes a
    // pixel.
    const QByteArray mask = data.mid(40 + side * side * 4);
    ASSERT_EQ(mask.size(), maskRow * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Rows are stored from the bottom up, and the leftmost pixel is the highest bit. Column 10
        // is bit 0x20 of the second byte in its row.
        const bool set = quint8(mask[(side - 1 - y) * maskRow + x / 8]) & (0x80 >> (x % 8));
        ASSERT_EQ(set, qAlpha(picture.pixel(x, y)) < 128) << x << "," << y;
      }
  }
}

TEST(MultiSizeIcon, SizesOutsideTheListAreRefusedAndTheTargetKept) {
  ScratchFolder folder;
  // An existing file makes it visible whether a refused save has already emptied or replaced its
  // target.
  const QString path = gw::test::writeFile(folder.path("kept.ico"), "old");
  EXPECT_EQ(gw::saveImage(sourcePicture(), path, gw::format::WindowsIconAllSizes, 24).errorNumber(),
            gw::err::InvalidPropertyValue);
  EXPECT_EQ(gw::test::readFile(path), "old");
  // One size outside the list refuses the whole text, although 16 alone would be accepted.
  EXPECT_FALSE(imaging::parseIconSizes("16,33"));
  EXPECT_FALSE(imaging::parseIconSizes(""));
  // Blanks are ignored, a repeated size counts once and the result ascends.
  EXPECT_EQ(imaging::parseIconSizes(" 48,16 ,16"), (QList<int>{16, 48}));
  // An empty mask stands for the default sizes and not for no sizes.
  EXPECT_EQ(imaging::iconSizesOfMask(0), imaging::defaultIconSizes());
}

TEST(AppleIcon, PilAndQtSeeTheSizesItHoldsWithTheirAlpha) {
  ASSERT_TRUE(imaging::initialiseLimits());
  ScratchFolder folder;
  const QString path = written(folder, "all.icns", gw::format::AppleIcon, 32, imaging::iconSizeMask(everySize()));
  // The mask asks for every size, but only those the format has a place for are expected back. The
  // others are dropped without an error as long as one remains.
  const QList<QImage> expected = expectedPictures(imaging::icnsSizes());
  std::string why;
  expectSamePictures(gw::test::readWithPil(path, &why), expected, "PIL");
  EXPECT_EQ(why, "");
  QList<QImage> qt = readWithQt(path, "icns");
  // Qt gives the pictures in its own order, while the expected ones ascend.
  std::sort(qt.begin(), qt.end(), [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
  expectSamePictures(qt, expected, "Qt");
  // The album and the viewer show the largest picture.
  gw::ImagingComponent component;
  ASSERT_TRUE(component.load(path));
  EXPECT_EQ(component.bitmapSize(), QSize(256, 256));
  // Sizes it has no place for alone are refused.
  EXPECT_EQ(gw::saveImage(sourcePicture(), folder.path("none.icns"), gw::format::AppleIcon, 32,
                          imaging::iconSizeMask({20, 24, 40, 96}))
                .errorNumber(),
            gw::err::InvalidPropertyValue);
}

// GIF keeps transparency at every depth: pixels under half alpha read as
// clear in both readers, the others keep the colours of the depth.
TEST(GifWriter, TransparencyIsKeptAtOneFourAndEightBits) {
  ASSERT_TRUE(imaging::initialiseLimits());
  QImage picture(9, 6, QImage::Format_ARGB32);
  // Black and white can be shown exactly even with the smallest table, so the opaque pixels can be
  // compared without tolerance at every depth.
  const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, x < 3 ? qRgba(0, 0, 0, 0) : colours[(x + y) % 2]);
  ScratchFolder folder;
  for (int bits : {1, 4, 8}) {
    SCOPED_TRACE(bits);
    const QString path = folder.path(QStringLiteral("t%1.gif").arg(bits));
    ASSERT_TRUE(gw::saveImage(picture, path, gw::format::Gif, bits));
    std::string why;
    const QList<QImage> pil = gw::test::readWithPil(path, &why);
    const QList<QImage> magick = gw::test::readWithImageMagick(path, &why);
    ASSERT_EQ(pil.size(), 1) << why;
    ASSERT_EQ(magick.size(), 1) << why;
    EXPECT_TRUE(gw::test::samePixels(pil[0], picture, &why)) << "PIL " << why;
    EXPECT_TRUE(gw::test::samePixels(magick[0], picture, &why)) << "ImageMagick " << why;
  }
  // A picture using every colour of its table still gets a transparent entry.
  QImage full(16, 17, QImage::Format_ARGB32);
  // The red value alone makes these 256 colours distinct, so they fill the table completely before
  // the clear row below asks for an entry too.
  for (int i = 0; i < 256; ++i) full.setPixel(i % 16, i / 16, qRgb(i, 255 - i, (i * 7) & 255));
  for (int x = 0; x < 16; ++x) full.setPixel(x, 16, qRgba(0, 0, 0, 0));
  const QString path = folder.path("full.gif");
  ASSERT_TRUE(gw::saveImage(full, path, gw::format::Gif, 8));
  const QList<QImage> pil = gw::test::readWithPil(path);
  ASSERT_EQ(pil.size(), 1);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(qAlpha(pil[0].pixel(x, 16)), 0);
  // Colours are not compared here, because one of the 256 has to give way. What counts is that an
  // opaque pixel has not turned clear.
  EXPECT_EQ(qAlpha(pil[0].pixel(5, 5)), 255);
}

TEST(WebpWriter, LosslessIsExactInEveryReaderAndLossyFollowsTheQuality) {
  ASSERT_TRUE(imaging::initialiseLimits());
  ScratchFolder folder;
  const QString lossless = written(folder, "exact.webp", gw::format::WebpLossless, 32, 0);
  std::string why;
  const QList<QImage> pil = gw::test::readWithPil(lossless, &why);
  ASSERT_EQ(pil.size(), 1) << why;
  EXPECT_TRUE(gw::test::samePixels(pil[0], sourcePicture(), &why)) << "PIL " << why;
  const QList<QImage> magick = gw::test::readWithImageMagick(lossless, &why);
  ASSERT_EQ(magick.size(), 1) << why;
  EXPECT_TRUE(gw::test::samePixels(magick[0], sourcePicture(), &why)) << "ImageMagick " << why;
  // The format is named, so Qt uses its WebP reader and does not go by the file's content or name.
  EXPECT_TRUE(gw::test::samePixels(QImage(lossless, "webp"), sourcePicture(), &why)) << "Qt " << why;

  // 24 bits lays the picture on white.
  const QString opaque = written(folder, "opaque.webp", gw::format::WebpLossless, 24, 0);
  // The reader must report no alpha channel at all, which is more than finding each pixel opaque.
  EXPECT_FALSE(QImage(opaque, "webp").hasAlphaChannel());

  // The number runs from good to poor: 2 asks for a finer picture than 255, and the larger file
  // shows that the value reached the encoder.
  const QString best = written(folder, "best.webp", gw::format::WebpLossy, 32, 2);
  const QString small = written(folder, "small.webp", gw::format::WebpLossy, 32, 255);
  EXPECT_GT(gw::test::readFile(best).size(), gw::test::readFile(small).size());
  const QList<QImage> lossy = gw::test::readWithPil(best, &why);
  ASSERT_EQ(lossy.size(), 1) << why;
  // Lossy coding changes the colours, so only the dimensions can be checked exactly.
  EXPECT_EQ(lossy[0].size(), sourcePicture().size());
  EXPECT_EQ(gw::saveImage(sourcePicture(), folder.path("x.webp"), gw::format::WebpLossy, 8).errorNumber(),
            gw::err::InvalidPropertyValue);
}
