// Reduction to 8 bits as the PNG and PCX writers store it: a photo keeps
// close to its colours through one adaptive palette, a picture of at most
// 256 colours keeps them exactly.

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "ImagingTestSupport.h"
#include "imaging/FormatCodes.h"
#include "imaging/ImagingComponent.h"

using gw::test::ScratchFolder;

namespace {

// Smooth colour ramps with a little grain, as a photo has: thousands of
// colours, none of them on a fixed colour cube.
QImage photoLikePicture() {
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
      const int block = (y / 4) * 20 + x / 4;
      picture.setPixel(x, y, qRgb(block, 255 - block, (block * 37) % 256));
    }
  return picture;
}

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

int colourCount(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

struct WriterCase {
  const char* name;
  int code;
  const char* file;
};

void PrintTo(const WriterCase& writer, std::ostream* out) { *out << writer.name; }

class EightBitWriters : public testing::TestWithParam<WriterCase> {
 protected:
  QImage writtenAndReadBack(const QImage& picture) {
    const QString path = folder_.path(QString::fromLatin1(GetParam().file));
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
  EXPECT_GT(colourCount(written), 216);
}

TEST_P(EightBitWriters, APictureOfAtMost256ColoursKeepsThemExactly) {
  const QImage picture = twoHundredColourPicture();
  const QImage written = writtenAndReadBack(picture);
  ASSERT_EQ(written.size(), picture.size());
  EXPECT_TRUE(gw::test::sameColours(picture, written));
}

INSTANTIATE_TEST_SUITE_P(PngAndPcx, EightBitWriters,
                         testing::Values(WriterCase{"Png", gw::format::Png, "photo.png"},
                                         WriterCase{"Pcx", gw::format::Pcx, "photo.pcx"}),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

}  // namespace
