#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <functional>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"
#include "imaging/MagickCodec.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

QImage monoPicture() {
  QImage picture(9, 4, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, (x * y + x) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return picture;
}

QByteArray withQt(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
  return bytes;
}

QByteArray withMagick(const QImage& image, const char* coder, const gw::imaging::MagickEncoding& how = {}) {
  EXPECT_TRUE(gw::imaging::initialiseLimits());
  gw::Outcome<QByteArray> bytes = gw::imaging::encodeWithMagick(image, coder, how);
  EXPECT_TRUE(bytes) << coder << (bytes ? "" : bytes.failure().text.toStdString());
  return bytes ? *bytes : QByteArray();
}

QByteArray withOwnWriter(const QImage& image, int code, int bits) {
  ScratchFolder folder;
  const QString path = folder.path("made");
  EXPECT_TRUE(gw::saveImage(image, path, code, bits)) << code;
  return gw::test::readFile(path);
}

struct FormatCase {
  const char* name;
  const char* file;
  std::function<QByteArray()> make;
  QImage picture;  // what the file shows
  int storedBits;
  bool lossless;
};

std::vector<FormatCase> formatCases() {
  const QImage colours = gw::test::fourColourPicture();
  const QImage mono = monoPicture();
  const QImage translucent = gw::test::translucentPicture();
  QImage palette = colours.convertToFormat(QImage::Format_Indexed8);
  auto paletteOf = [](int colours) { return gw::imaging::MagickEncoding{.paletteColours = colours}; };
  return {
      {"1-bit BMP", "a.bmp", [=] { return withOwnWriter(mono, gw::format::WindowsBitmap, 1); }, mono, 1, true},
      {"4-bit BMP", "a.bmp", [=] { return withOwnWriter(colours, gw::format::WindowsBitmap, 4); }, colours, 4, true},
      {"8-bit BMP", "a.bmp", [=] { return withOwnWriter(colours, gw::format::WindowsBitmap, 8); }, colours, 8, true},
      {"24-bit BMP", "a.bmp", [=] { return withOwnWriter(colours, gw::format::WindowsBitmap, 24); }, colours, 24, true},
      {"OS/2 BMP", "a.bmp", [=] { return withOwnWriter(colours, gw::format::Os2Bitmap, 8); }, colours, 8, true},
      {"palette PNG", "a.png", [=] { return withQt(palette, "png"); }, colours, 8, true},
      {"RGBA PNG", "a.png", [=] { return withQt(translucent, "png"); }, translucent, 32, true},
      {"JPEG", "a.jpg", [=] { return withQt(colours, "jpeg"); }, colours, 24, false},
      {"GIF", "a.gif", [=] { return withMagick(colours, "GIF"); }, colours, 2, true},
      {"TIFF", "a.tif", [=] { return withQt(colours, "tiff"); }, colours, 24, true},
      {"ICO", "a.ico", [=] { return withQt(colours, "ico"); }, colours, 32, true},
      {"TGA", "a.tga", [=] { return withMagick(colours, "TGA"); }, colours, 24, true},
      {"WebP", "a.webp", [=] { return withQt(colours, "webp"); }, colours, 24, false},
      {"PPM", "a.ppm", [=] { return withQt(colours, "ppm"); }, colours, 24, true},
      {"PCX", "a.pcx", [=] { return withMagick(colours, "PCX", paletteOf(4)); }, colours, 8, true},
      {"PSD", "a.psd", [=] { return withMagick(colours, "PSD"); }, colours, 24, true},
      {"Sun Raster", "a.ras", [=] { return withMagick(colours, "SUN"); }, colours, 24, true},
      {"PICT", "a.pct", [=] { return withMagick(colours, "PICT"); }, colours, 24, true},
      {"CALS", "a.cal", [=] { return withMagick(mono, "CALS"); }, mono, 1, true},
      {"raw fax", "a.fax", [=] { return withMagick(mono, "FAX"); }, mono, 1, true},
      {"MacPaint", "a.mac", [=] { return withOwnWriter(mono, gw::format::MacPaint, 1); }, mono, 1, true},
      {"Microsoft Paint", "a.msp", [=] { return withOwnWriter(mono, gw::format::MicrosoftPaint, 1); }, mono, 1, true},
      {"GEM Image", "a.img", [=] { return withOwnWriter(mono, gw::format::GemImage, 1); }, mono, 1, true},
      {"EPS preview", "a.eps", [=] { return withOwnWriter(colours, gw::format::Eps, 8); }, colours, 8, true},
  };
}

}  // namespace

TEST(ReadFormats, EveryReadableFormatGivesItsSizeDepthAndPixels) {
  ScratchFolder folder;
  for (const FormatCase& c : formatCases()) {
    SCOPED_TRACE(c.name);
    const QString path = folder.path(QString::fromLatin1(c.file));
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    gw::test::writeFile(path, bytes);

    const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(path);
    ASSERT_TRUE(info) << info.failure().number << " " << info.failure().text.toStdString();
    // Fax and MacPaint pages have sizes of their own; the rest keep the picture's.
    const bool page = QString::fromLatin1(c.name) == "MacPaint";
    if (!page && QString::fromLatin1(c.name) != "raw fax") {
      EXPECT_EQ(info->width, c.picture.width());
      EXPECT_EQ(info->height, c.picture.height());
    }
    EXPECT_EQ(info->bitsPerPixel, c.storedBits);
    EXPECT_EQ(info->sizeBytes, bytes.size());

    ImagingComponent component;
    ASSERT_TRUE(component.load(path));
    EXPECT_EQ(component.storedBits(), c.storedBits);
    EXPECT_EQ(component.bitmapSize(), QSize(info->width, info->height));
    if (c.lossless) {
      const QImage shown = component.toImage().copy(0, 0, c.picture.width(), c.picture.height());
      EXPECT_TRUE(gw::test::sameColours(shown, c.picture));
    }
  }
}
