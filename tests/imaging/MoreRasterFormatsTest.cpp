/*
 * Loads XPM, XBM, SGI and DCX pictures through ImagingComponent and checks their pixels, size and
 * stored depth, and that damaged files fail as not an image. The parameterized tests have
 * ImageMagick's convert turn a PNG into the format, in a folder of the test's own; one then
 * compares the component's picture with an independent reader's, the other cuts the file and
 * expects a failure. Two more SGI tests build their own input, for 16-bit channels and for a
 * header that claims a huge size. The convert tool must be installed, and PIL for the cases it
 * reads.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/ImagingComponent.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

enum class Reader { Pil, ImageMagick };

// A file made by ImageMagick from a PNG of the picture, then read here and
// by an independent reader: PIL where it reads the format as ImageMagick
// does, else ImageMagick itself (PIL 9.4 reads no XPM that ImageMagick
// writes, shows XBM bits inverted and takes a DCX page's palette from the
// wrong place).
struct MadeCase {
  const char* name;
  const char* file;          // its name: ImageMagick writes by extension
  QStringList options;       // given to convert before the output
  bool translucent = false;  // made from the picture with alpha
  // The depth fileInfo must report for the file as stored, whatever format the decoded QImage has:
  // 4 for the XPM of four colours, 1 for the XBM.
  int storedBits = 0;
  Reader reader = Reader::Pil;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// otherwise it would dump the struct's bytes.
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }

class MadeByImageMagick : public testing::TestWithParam<MadeCase> {
 protected:
  // Gives the path of the file made. The checks are EXPECT, since ASSERT cannot be used in a
  // function that returns a value; after a failure the path may therefore name a file that does
  // not exist, and the caller's own checks fail next.
  QString make(const ScratchFolder& folder) const {
    const MadeCase& c = GetParam();
    const QString png = folder.path(QStringLiteral("source.png"));
    EXPECT_TRUE((c.translucent ? gw::test::translucentPicture() : gw::test::fourColourPicture()).save(png));
    const QString made = folder.path(QLatin1String(c.file));
    std::string why;
    EXPECT_TRUE(gw::test::runTool(QStringLiteral("convert"), QStringList{png} + c.options + QStringList{made}, &why))
        << why;
    return made;
  }
};

TEST_P(MadeByImageMagick, ReadAsPilReadsIt) {
  ScratchFolder folder;
  const QString path = make(folder);
  std::string why;
  const QList<QImage> independent =
      GetParam().reader == Reader::Pil ? gw::test::readWithPil(path, &why) : gw::test::readWithImageMagick(path, &why);
  ASSERT_FALSE(independent.isEmpty()) << why;
  ImagingComponent imaging;
  const gw::Status loaded = imaging.load(path);
  ASSERT_TRUE(loaded) << loaded.failure().text.toStdString();
  EXPECT_TRUE(gw::test::samePixels(imaging.toImage(), independent.first(), &why)) << why;

  const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(QSize(info->width, info->height), independent.first().size());
  EXPECT_EQ(info->bitsPerPixel, GetParam().storedBits);
}

TEST_P(MadeByImageMagick, CutShortIsNoPicture) {
  ScratchFolder folder;
  const QByteArray whole = gw::test::readFile(make(folder));
  // The prefix goes in front so that the extension stays the same and the whole file is not
  // overwritten.
  const QString cut = gw::test::writeFile(folder.path(QStringLiteral("cut-") + QLatin1String(GetParam().file)),
                                          whole.left(whole.size() * 2 / 3));
  ImagingComponent imaging;
  const gw::Status loaded = imaging.load(cut);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().number, gw::err::NotAnImage);
}

// The case names hold spaces and hyphens, which GoogleTest does not allow in test names, so
// caseName has to turn each into a valid one.
INSTANTIATE_TEST_SUITE_P(
    , MadeByImageMagick,
    testing::Values(
        MadeCase{"XPM", "a.xpm", {}, false, 4, Reader::ImageMagick},
        MadeCase{"XBM", "a.xbm", {QStringLiteral("-threshold"), QStringLiteral("50%")}, false, 1, Reader::ImageMagick},
        MadeCase{"SGI RGB run-length", "a.sgi", {QStringLiteral("-compress"), QStringLiteral("RLE")}, false, 24},
        MadeCase{"SGI RGB plain", "b.sgi", {QStringLiteral("-compress"), QStringLiteral("None")}, false, 24},
        MadeCase{"SGI RGBA run-length", "c.sgi", {QStringLiteral("-compress"), QStringLiteral("RLE")}, true, 32},
        MadeCase{
            "SGI grey",
            "d.sgi",
            {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-compress"), QStringLiteral("RLE")},
            false,
            8},
        MadeCase{"DCX", "a.dcx", {QStringLiteral("-type"), QStringLiteral("Palette")}, false, 8, Reader::ImageMagick},
        MadeCase{"DCX true colour",
                 "b.dcx",
                 {QStringLiteral("-type"), QStringLiteral("TrueColor")},
                 false,
                 24,
                 Reader::ImageMagick}),
    [](const testing::TestParamInfo<MadeCase>& info) { return gw::test::caseName(info.param.name); });

TEST(SgiPictures, SixteenBitChannelsKeepTheirDepth) {
  ScratchFolder folder;
  const QString png = folder.path(QStringLiteral("deep.png"));
  // Red and green stay within 16 bits (at most 4 * 13000 + 7 = 52007 and 2 * 21000 + 3 = 42003).
  // The small offsets expose a detour through 8 bits: a red of 7 would come back as 0.
  QImage deep(5, 3, QImage::Format_RGBA64);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      deep.setPixelColor(x, y, QColor::fromRgba64(x * 13000 + 7, y * 21000 + 3, 40001, 65535));
  ASSERT_TRUE(deep.save(png));
  const QString sgi = folder.path(QStringLiteral("deep.sgi"));
  std::string why;
  // RGBA64 has an alpha channel; with it off, three channels of 16 bits remain, the 48 expected
  // below.
  ASSERT_TRUE(gw::test::runTool(QStringLiteral("convert"),
                                {png, QStringLiteral("-alpha"), QStringLiteral("off"), QStringLiteral("-depth"),
                                 QStringLiteral("16"), QStringLiteral("-compress"), QStringLiteral("RLE"), sgi},
                                &why))
      << why;
  ImagingComponent imaging;
  ASSERT_TRUE(imaging.load(sgi));
  const QImage read = imaging.toImage();
  ASSERT_EQ(read.size(), deep.size());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(read.pixelColor(x, y).rgba64().red(), deep.pixelColor(x, y).rgba64().red()) << x << "," << y;
      EXPECT_EQ(read.pixelColor(x, y).rgba64().green(), deep.pixelColor(x, y).rgba64().green()) << x << "," << y;
    }
  EXPECT_EQ(ImagingComponent::fileInfo(sgi)->bitsPerPixel, 48);
}

TEST(SgiPictures, AHeaderClaimingTooManyPixelsIsRefused) {
  ScratchFolder folder;
  // The header is the whole file, with its numbers stored high byte first. It claims 65535 * 65535
  // pixels of three one-byte channels, almost 13 GB, so the size must not be taken at its word.
  QByteArray header(512, '\0');
  header[0] = char(0x01);
  header[1] = char(0xDA);
  header[2] = 1;  // run-length
  header[3] = 1;
  header[5] = 3;                       // dimension
  header[6] = header[7] = char(0xFF);  // 65535 wide
  header[8] = header[9] = char(0xFF);  // 65535 high
  header[11] = 3;                      // RGB
  const QString path = gw::test::writeFile(folder.path(QStringLiteral("huge.rgb")), header);
  ImagingComponent imaging;
  const gw::Status loaded = imaging.load(path);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.failure().number, gw::err::NotAnImage);
}

}  // namespace
