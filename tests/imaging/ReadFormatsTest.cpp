/*
 * Makes one small file per picture format and checks that the imaging code reports its size, depth
 * and pixels correctly; a second test feeds hand-built file heads to the format detector. The
 * bytes come from Qt, from the Magick encoder, from the program's own writers or from stored
 * fixtures. formatCases() ties each source to the picture and depth it should show. The main test
 * writes those bytes to a scratch folder, asks fileInfo() first and then loads the same file, so
 * the two answers can be held against each other.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <functional>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/FormatDetector.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"
#include "imaging/MagickCodec.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

// A pixel is white where x * (y + 1) divides by 3, so column 0 and row 2 are all white and the
// rest is mixed. Nine columns do not fill whole bytes at one bit per pixel, so a reader that
// mishandles row padding shows up.
QImage monoPicture() {
  QImage picture(9, 4, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, (x * y + x) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return picture;
}

QByteArray withQt(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // A failed expectation does not stop the helper. The caller still gets whatever was written, and
  // the test's check for empty bytes ends the run there if nothing was.
  EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
  return bytes;
}

QByteArray withMagick(const QImage& image, const char* coder, const gw::imaging::MagickEncoding& how = {}) {
  // The limits are set up before the encoder is used, as this helper may be the first to need it.
  EXPECT_TRUE(gw::imaging::initialiseLimits());
  gw::Outcome<QByteArray> bytes = gw::imaging::encodeWithMagick(image, coder, how);
  EXPECT_TRUE(bytes) << coder << (bytes ? "" : bytes.failure().text.toStdString());
  // A failed encoding becomes an empty array, which the test rejects before writing a file.
  return bytes ? *bytes : QByteArray();
}

QByteArray withOwnWriter(const QImage& image, int code, int bits) {
  ScratchFolder folder;
  // The name has no suffix: the format comes from the code passed to saveImage(). The bytes are
  // read back while the scratch folder still exists.
  const QString path = folder.path("made");
  EXPECT_TRUE(gw::saveImage(image, path, code, bits)) << code;
  return gw::test::readFile(path);
}

QByteArray fixture(const char* name) {
  return gw::test::readFile(gw::test::fixturePath(QStringLiteral("modern/") + QLatin1String(name)));
}

// What the lossy fixtures hold: 32 x 24, red growing by 8 to the right,
// green by 10 downwards, blue 128.
QImage gradientPicture() {
  // The largest values are 31 * 8 = 248 and 23 * 10 = 230, so no channel runs past 255.
  QImage picture(32, 24, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 8, y * 10, 128));
  return picture;
}

// One row of the format table. The bytes are made by a function, not stored, so a failure while
// making them is reported under that row's trace. The name is more than a label: the test compares
// it with "MacPaint" and "raw fax" to excuse their page sizes.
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
  // The lambdas below capture by value because they run after this function has returned and its
  // pictures are gone.
  auto paletteOf = [](int colours) { return gw::imaging::MagickEncoding{.paletteColours = colours}; };
  // Depths are those of the stored file, not of the source picture: four colours need two bits in
  // a GIF, while the palette PNG holds 8. Lossy JPEG and WebP rows have only size and depth
  // checked; the .avif and .heic suffixes select a comparison with a tolerance.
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
      // Files ImageMagick's convert wrote (tests/fixtures/modern).
      {"JPEG 2000 file", "a.jp2", [] { return fixture("four.jp2"); }, colours, 24, true},
      {"JPEG 2000 code stream", "a.j2k", [] { return fixture("four.j2k"); }, colours, 24, true},
      {"AVIF", "a.avif", [] { return fixture("gradient.avif"); }, gradientPicture(), 24, false},
      {"HEIC", "a.heic", [] { return fixture("gradient.heic"); }, gradientPicture(), 24, false},
  };
}

}  // namespace

TEST(ReadFormats, EveryReadableFormatGivesItsSizeDepthAndPixels) {
  ScratchFolder folder;
  // Rows with the same file name reuse one path, so each file is read before the next is made. An
  // ASSERT that fails ends the whole test, leaving later formats unchecked.
  for (const FormatCase& c : formatCases()) {
    SCOPED_TRACE(c.name);
    const QString path = folder.path(QString::fromLatin1(c.file));
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    gw::test::writeFile(path, bytes);

    const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(path);
    // The message is evaluated only on failure, so failure() is not asked of a successful outcome.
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
    // Cropping to the picture's size takes the top-left part of a larger page and leaves other
    // images as they are.
    const QImage shown = component.toImage().copy(0, 0, c.picture.width(), c.picture.height());
    if (c.lossless) {
      EXPECT_TRUE(gw::test::sameColours(shown, c.picture));
    }
    // The smooth pictures of the lossy modern formats survive closely.
    if (QByteArray(c.file).endsWith(".avif") || QByteArray(c.file).endsWith(".heic")) {
      EXPECT_TRUE(gw::test::sameColours(shown, c.picture, 24));
    }
  }
}

// ISO base media files are told apart by their brands: the major one, else
// the compatible ones; videos stay unsupported.
TEST(ReadFormats, HeifAndAvifAreRecognisedByTheirBrands) {
  using gw::imaging::ImageKind;
  // Builds a file type box: four size bytes, "ftyp", the major brand, four zero bytes of minor
  // version, then the compatible brands. The 64 trailing zeros lie outside the box.
  const auto ftyp = [](const char* major, const QByteArray& compatible) {
    const QByteArray body = QByteArray(major, 4) + QByteArray(4, '\0') + compatible;
    // Eight compatible bytes give 8 + 4 + 4 + 8 = 24. The size must fit the single byte written
    // for it.
    const int size = 8 + int(body.size());
    return QByteArray("\0\0\0", 3) + char(size) + "ftyp" + body + QByteArray(64, '\0');
  };
  // Heads that contain zero bytes are given with their length, since a plain C string would end at
  // the first zero.
  const struct {
    const char* name;
    QByteArray head;
    ImageKind kind;
  } cases[] = {
      {"HEIC", ftyp("heic", "mif1heic"), ImageKind::Heif},
      {"HEIF by a compatible brand", ftyp("mif1", "mif1heic"), ImageKind::Heif},
      {"AVIF", ftyp("avif", "mif1miaf"), ImageKind::Avif},
      {"AVIF by a compatible brand", ftyp("mif1", "miafavif"), ImageKind::Avif},
      {"MP4 video", ftyp("isom", "isomavc1"), ImageKind::Unsupported},
      {"JPEG 2000 file", QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12), ImageKind::Jp2},
      {"JPEG 2000 code stream", QByteArray("\xFF\x4F\xFF\x51\0\x2F", 6), ImageKind::J2k},
      {"Apple icon", QByteArray("icns\0\0\0\x08", 8), ImageKind::Icns},
  };
  // The second argument is an empty QString, so the kind has to come from the head.
  for (const auto& c : cases) EXPECT_EQ(gw::imaging::detectKind(c.head, QString()), c.kind) << c.name;
}
