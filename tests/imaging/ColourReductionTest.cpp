// Reduction to 8 bits as the PNG and PCX writers store it: a photo keeps
// close to its colours through one adaptive palette, a picture of at most
// 256 colours keeps them exactly. The GIF entry does the same at 1 and 4
// bits, where the classic entries keep their fixed palettes.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <cmath>

#include "ImagingTestSupport.h"
#include "imaging/ColourReduction.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"

using gw::test::ScratchFolder;

namespace {

// Smooth colour ramps with a little grain, as a photo has: thousands of
// colours, none of them on a fixed colour cube.
QImage photoLikePicture() {
  // The grain runs from -4 to 4 and depends on x and y alone, so each run gets the same picture.
  // Red stays within 36 to 235, green within 26 to 224 and blue within 101 to 246, so the clamping
  // flattens nothing.
  QImage picture(192, 128, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int grain = int((x * 7919 + y * 104729) % 9) - 4;
      const int red = std::clamp(40 + x + grain, 0, 255);
      const int green = std::clamp(30 + y + y / 2 + grain, 0, 255);
      const int blue = std::clamp(200 - x / 2 + y / 3 - grain, 0, 255);
      picture.setPixel(x, y, qRgb(red, green, blue));
    }
  return picture;
}

// 200 colours in blocks of 4 x 4.
QImage twoHundredColourPicture() {
  QImage picture(80, 40, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // Blocks count 0 to 199, 20 across and 10 down. Red equals the block number, which alone
      // makes the 200 colours distinct.
      const int block = (y / 4) * 20 + x / 4;
      picture.setPixel(x, y, qRgb(block, 255 - block, (block * 37) % 256));
    }
  return picture;
}

// Peak signal-to-noise ratio in dB over the three colour channels, higher meaning closer. An error
// of 1 in every sample gives about 48 dB. Equal pictures would divide by zero, so they get 99. The
// written picture must be at least as large as the source, which the callers assert first.
double psnr(const QImage& source, const QImage& written) {
  double squares = 0;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = source.pixel(x, y);
      const QRgb b = written.pixel(x, y);
      squares += std::pow(qRed(a) - qRed(b), 2) + std::pow(qGreen(a) - qGreen(b), 2) + std::pow(qBlue(a) - qBlue(b), 2);
    }
  const double meanSquare = squares / (3.0 * source.width() * source.height());
  return meanSquare == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / meanSquare);
}

// Counts whole QRgb values, alpha included. The callers pass Format_RGB32 pictures, where alpha is
// constant and cannot add to the count.
int colourCount(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

// One writer under test: the name ends up in the test name, the code goes to saveImage and the
// file name brings the suffix.
struct WriterCase {
  const char* name;
  int code;
  const char* file;
};

// GoogleTest finds this by its name and the argument type, and prints the case by it instead of as
// raw bytes.
void PrintTo(const WriterCase& writer, std::ostream* out) { *out << writer.name; }

// GoogleTest builds a new fixture for each test, so the tests never share a scratch folder.
class EightBitWriters : public testing::TestWithParam<WriterCase> {
 protected:
  QImage writtenAndReadBack(const QImage& picture) {
    const QString path = folder_.path(QString::fromLatin1(GetParam().file));
    // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failure
    // the work goes on, and the size check in the callers stops the test.
    EXPECT_TRUE(gw::saveImage(picture, path, GetParam().code, 8));
    gw::ImagingComponent component;
    EXPECT_TRUE(component.load(path));
    return component.toImage().convertToFormat(QImage::Format_RGB32);
  }

 private:
  ScratchFolder folder_;
};

TEST_P(EightBitWriters, APhotoGetsItsOwnFullPaletteAndStaysCloseToItsColours) {
  const QImage picture = photoLikePicture();
  const QImage written = writtenAndReadBack(picture);
  ASSERT_EQ(written.size(), picture.size());
  // Qt's fixed 6 x 6 x 6 cube with full dithering gives 22 dB here, in 86
  // colours.
  EXPECT_GE(psnr(picture, written), 35.0);
  // More than 216 colours cannot come from a 6 x 6 x 6 cube, so this rules the fixed palette out
  // independently of the dB figure.
  EXPECT_GT(colourCount(written), 216);
}

TEST_P(EightBitWriters, APictureOfAtMost256ColoursKeepsThemExactly) {
  const QImage picture = twoHundredColourPicture();
  const QImage written = writtenAndReadBack(picture);
  ASSERT_EQ(written.size(), picture.size());
  EXPECT_TRUE(gw::test::sameColours(picture, written));
}

// White with red bars and a red square: two colours, neither the black of
// the fixed 1-bit palette.
QImage whiteAndRedPicture() {
  QImage picture(48, 32, QImage::Format_RGB32);
  picture.fill(Qt::white);
  // The bars stand at x = 2, 9, 16 and so on, in full height. The classic palette test relies on
  // pixel (2, 0) being red.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (x % 7 == 2 || (x > 20 && x < 30 && y > 8 && y < 20)) picture.setPixel(x, y, qRgb(255, 0, 0));
  return picture;
}

// Sixteen colours off the VGA palette, in blocks.
QImage sixteenColourPicture() {
  QImage picture(64, 16, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // Sixteen blocks of 4 columns. Red climbs from 10 to 235 and green falls from 200 to 35, so
      // no channel overflows and no two blocks are alike.
      const int block = x / 4;
      picture.setPixel(x, y, qRgb(10 + 15 * block, 200 - 11 * block, (37 * block) % 256));
    }
  return picture;
}

// Converted to RGB32 so that a palette picture is compared by its colours and not by its indices.
QImage readBack(const QString& path) {
  gw::ImagingComponent component;
  EXPECT_TRUE(component.load(path));
  return component.toImage().convertToFormat(QImage::Format_RGB32);
}

// An empty list becomes a null picture, as first() may not be called on it.
QImage firstOf(const QList<QImage>& pictures) {
  return pictures.isEmpty() ? QImage() : pictures.first().convertToFormat(QImage::Format_RGB32);
}

TEST(GifPalettes, APictureOfFewEnoughColoursComesBackExactAsOtherReadersSeeIt) {
  const struct {
    const char* name;
    QImage picture;
    int bits;
    // Expected size of the global colour table, as a power of two. Two colours saved at 4 bits
    // must still get a table of 16 entries.
    int tableBits;
  } cases[] = {
      {"white and red at 1 bit", whiteAndRedPicture(), 1, 1},
      {"white and red at 4 bits", whiteAndRedPicture(), 4, 4},
      {"sixteen colours at 4 bits", sixteenColourPicture(), 4, 4},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    const QString path = folder.path(QStringLiteral("exact.gif"));
    ASSERT_TRUE(gw::saveImage(c.picture, path, gw::format::Gif, c.bits)) << c.name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The 6-byte signature and the 7-byte logical screen descriptor.
    const QByteArray head = file.read(13);
    // The low three bits of byte 10 hold the table size as an exponent less one: 3 stands for 4
    // bits, or 16 entries.
    EXPECT_EQ((quint8(head[10]) & 7) + 1, c.tableBits) << c.name;
    std::string why;
    EXPECT_TRUE(gw::test::samePixels(firstOf(gw::test::readWithPil(path, &why)), c.picture, &why))
        << c.name << " PIL " << why;
    EXPECT_TRUE(gw::test::samePixels(firstOf(gw::test::readWithImageMagick(path, &why)), c.picture, &why))
        << c.name << " ImageMagick " << why;
  }
}

TEST(GifPalettes, ClassicEntriesKeepTheirFixedPalettes) {
  ScratchFolder folder;
  const QString path = folder.path(QStringLiteral("classic.pcx"));
  ASSERT_TRUE(gw::saveImage(whiteAndRedPicture(), path, gw::format::Pcx, 1));
  EXPECT_EQ(readBack(path).pixel(2, 0), qRgb(0, 0, 0)) << "red is black or white at 1 bit";
  ASSERT_TRUE(gw::saveImage(sixteenColourPicture(), path, gw::format::Pcx, 4));
  // One pixel from each of the 16 blocks is enough. What is checked is that it lies in the VGA
  // palette, not which entry was chosen.
  for (int x = 0; x < 64; x += 4) EXPECT_TRUE(gw::imaging::vgaPalette().contains(readBack(path).pixel(x, 0))) << x;
}

// ImageMagick's own reduction to 16 colours ("convert -colors 16") is the
// mark a 4-bit GIF of a photo must reach.
TEST(GifPalettes, APhotoAtFourBitsIsAsCloseAsImageMagicksSixteenColours) {
  ScratchFolder folder;
  const QImage photo = photoLikePicture();
  // PNG is lossless, so convert starts from the same pixels as saveImage.
  const QString source = folder.path(QStringLiteral("photo.png"));
  const QString ours = folder.path(QStringLiteral("ours.gif"));
  const QString theirs = folder.path(QStringLiteral("theirs.gif"));
  ASSERT_TRUE(photo.save(source));
  ASSERT_TRUE(gw::saveImage(photo, ours, gw::format::Gif, 4));
  QProcess convert;
  convert.start(QStringLiteral("convert"), {source, QStringLiteral("-colors"), QStringLiteral("16"), theirs});
  // Allows a minute. A program that cannot be started also ends here, before its missing output is
  // read.
  ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0) << convert.readAllStandardError().constData();
  // Both files go through the same reader, so the two figures differ by the palettes and pixels
  // written and not by the decoding.
  const QImage oursRead = readBack(ours);
  const QImage theirsRead = readBack(theirs);
  ASSERT_EQ(oursRead.size(), photo.size());
  ASSERT_EQ(theirsRead.size(), photo.size());
  const double oursDb = psnr(photo, oursRead);
  const double theirsDb = psnr(photo, theirsRead);
  // Puts both figures into the test report, where they can be followed even while the test passes.
  RecordProperty("psnr_ours", std::to_string(oursDb));
  RecordProperty("psnr_imagemagick", std::to_string(theirsDb));
  EXPECT_GE(oursDb, theirsDb);
  EXPECT_LE(colourCount(oursRead), 16);
}

// Runs both tests for both writers. The last argument makes the name the suffix of the test, as in
// APhotoGetsItsOwnFullPaletteAndStaysCloseToItsColours/Png.
INSTANTIATE_TEST_SUITE_P(PngAndPcx, EightBitWriters,
                         testing::Values(WriterCase{"Png", gw::format::Png, "photo.png"},
                                         WriterCase{"Pcx", gw::format::Pcx, "photo.pcx"}),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
