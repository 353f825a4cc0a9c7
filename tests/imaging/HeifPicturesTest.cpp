/*
 * Encodes generated pictures as AVIF and HEIC with command line tools, loads them through
 * ImagingComponent and compares the result with the source or with what a separate decoder makes
 * of the same file. The pictures travel to and from the tools as PNG, which adds no loss of its
 * own. Lossless files must match the source, lossy ones the reference decoder. Depth, grey and
 * alpha are checked in the loaded picture and in the file information, and shortened files must be
 * refused. The tests need avifenc, avifdec, heif-enc and heif-convert to run.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "CaseName.h"
#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/ImagingComponent.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

// 24 x 16, every pixel its own colour, alpha falling to the right (opaque
// where translucent is false).
QImage gradient(bool translucent, bool grey = false) {
  // Red and green follow x and y, so a shifted, mirrored or turned result cannot match. Alpha
  // falls to 25 and never to 0, which keeps the colour of each pixel meaningful.
  QImage picture(24, 16, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // The last pixel reaches 230 + 45 = 275 and wraps to 19, hence the remainder.
      const int level = (x * 10 + y * 3) % 256;
      picture.setPixel(x, y,
                       grey ? qRgba(level, level, level, translucent ? 255 - x * 10 : 255)
                            : qRgba(x * 10, y * 15, 255 - x * 5 - y * 3, translucent ? 255 - x * 10 : 255));
    }
  return picture;
}

// Saves the source as PNG and has the tool turn it into the named file. The arguments end in input
// and output, the order avifenc expects. The path is returned even if a step failed, and the
// failure is already recorded by then.
QString madeWith(const ScratchFolder& folder, const QString& tool, const QStringList& options, const QImage& source,
                 const QString& name) {
  const QString png = folder.path(name + QStringLiteral(".png"));
  EXPECT_TRUE(source.save(png));
  const QString made = folder.path(name);
  std::string why;
  EXPECT_TRUE(gw::test::runTool(tool, options + QStringList{png, made}, &why)) << why;
  // heif-enc takes its output after -o.
  return made;
}

QImage decodedBy(const QString& tool, const QString& path, const ScratchFolder& folder) {
  // The tool's name is part of the file name, so the results of two decoders can lie in one folder
  // without one replacing the other.
  const QString png = folder.path(QStringLiteral("decoded-") + tool + QStringLiteral(".png"));
  std::string why;
  EXPECT_TRUE(gw::test::runTool(tool, {path, png}, &why)) << why;
  // A null picture if the tool left no readable file.
  return QImage(png);
}

QImage loaded(const QString& path) {
  ImagingComponent imaging;
  const gw::Status status = imaging.load(path);
  // The failure is asked for its text only when there is one.
  EXPECT_TRUE(status) << (status ? "" : status.failure().text.toStdString());
  return imaging.toImage();
}

// Two deep pictures hold the same samples, within tolerance steps, once
// both are cut to bits.
bool sameSamples(const QImage& a, const QImage& b, int bits, std::string* why, int tolerance = 0) {
  if (a.size() != b.size()) {
    *why = "sizes differ";
    return false;
  }
  // Moves the wanted bits to the bottom of the 16-bit sample. At 10 bits the shift is 6, so 43200
  // and 43264 become 675 and 676, one step apart. At 16 bits the shift is 0 and full samples are
  // compared.
  const int shift = 16 - bits;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgba64 p = a.pixelColor(x, y).rgba64();
      const QRgba64 q = b.pixelColor(x, y).rgba64();
      const auto off = [shift, tolerance](quint16 s, quint16 t) {
        return std::abs((s >> shift) - (t >> shift)) > tolerance;
      };
      // Stops at the first pixel that differs and reports its position. Alpha counts like a colour
      // channel.
      if (off(p.red(), q.red()) || off(p.green(), q.green()) || off(p.blue(), q.blue()) || off(p.alpha(), q.alpha())) {
        *why = "at " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
    }
  return true;
}

TEST(HeifPictures, LosslessAvifIsExactAlphaIncluded) {
  ScratchFolder folder;
  const QImage source = gradient(true);
  const QString avif = madeWith(folder, QStringLiteral("avifenc"), {QStringLiteral("-l")}, source, "lossless.avif");
  const QImage read = loaded(avif);
  std::string why;
  // Compared with the source first, and then with avifdec, so a failure of just one of the two
  // tells an encoding problem from a reading one.
  EXPECT_TRUE(gw::test::samePixels(read, source, &why)) << why;
  EXPECT_TRUE(gw::test::samePixels(read, decodedBy(QStringLiteral("avifdec"), avif, folder), &why)) << why;
  const gw::Outcome<gw::ImageFileInfo> info = ImagingComponent::fileInfo(avif);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->bitsPerPixel, 32);
  EXPECT_EQ(info->format, "avif");
}

// One encoder run: the options go in front of the file names, and storedBits is the depth fileInfo
// must report, 8 bits for each of 3 or 4 channels.
struct CodedCase {
  const char* name;
  const char* tool;
  QStringList options;
  bool translucent;
  int storedBits;
};

void PrintTo(const CodedCase& c, std::ostream* os) { *os << c.name; }

class LossyHeif : public testing::TestWithParam<CodedCase> {};

// Lossy files: the same samples as the decoding library's own tool gives
// (avifdec for AVIF, heif-convert for HEIC).
TEST_P(LossyHeif, ReadAsTheLibrarysToolReadsIt) {
  const CodedCase& c = GetParam();
  ScratchFolder folder;
  const QString path = folder.path(QStringLiteral("lossy"));
  const QString png = folder.path(QStringLiteral("source.png"));
  ASSERT_TRUE(gradient(c.translucent).save(png));
  std::string why;
  // The suffix follows the tool, as heif-enc is used here for HEIC and avifenc for AVIF.
  const QString made = path + (QLatin1String(c.tool) == QLatin1String("heif-enc") ? ".heic" : ".avif");
  // heif-enc wants its output after -o and the source last, so madeWith, which ends in source and
  // output, does not fit both tools.
  const QStringList arguments = QLatin1String(c.tool) == QLatin1String("heif-enc")
                                    ? c.options + QStringList{QStringLiteral("-o"), made, png}
                                    : c.options + QStringList{png, made};
  ASSERT_TRUE(gw::test::runTool(QLatin1String(c.tool), arguments, &why)) << why;
  const QImage read = loaded(made);
  const bool heic = QLatin1String(c.tool) == QLatin1String("heif-enc");
  const QString reference = heic ? QStringLiteral("heif-convert") : QStringLiteral("avifdec");
  EXPECT_TRUE(gw::test::samePixels(read, decodedBy(reference, made, folder), &why)) << why;
  // The other library's conversion to RGB may round a step apart.
  const QString other = heic ? QStringLiteral("avifdec") : QStringLiteral("heif-convert");
  // The second decoder is asked for AVIF alone, as avifdec does not read HEIC.
  if (!heic) EXPECT_TRUE(gw::test::closePixels(read, decodedBy(other, made, folder), 2, &why)) << why;
  // An opaque file must not come back with an alpha channel, even one that is 255 throughout.
  EXPECT_EQ(read.hasAlphaChannel(), c.translucent);
  EXPECT_EQ(ImagingComponent::fileInfo(made)->bitsPerPixel, c.storedBits);
}

// The case names contain spaces, which GoogleTest does not accept in test names, so they pass
// through caseName first.
INSTANTIATE_TEST_SUITE_P(
    , LossyHeif,
    testing::Values(
        CodedCase{"AVIF",
                  "avifenc",
                  {QStringLiteral("--min"), QStringLiteral("20"), QStringLiteral("--max"), QStringLiteral("30")},
                  false,
                  24},
        CodedCase{"AVIF with alpha",
                  "avifenc",
                  {QStringLiteral("--min"), QStringLiteral("20"), QStringLiteral("--max"), QStringLiteral("30")},
                  true,
                  32},
        CodedCase{"HEIC", "heif-enc", {QStringLiteral("-q"), QStringLiteral("70")}, false, 24},
        CodedCase{"HEIC with alpha", "heif-enc", {QStringLiteral("-q"), QStringLiteral("70")}, true, 32}),
    [](const testing::TestParamInfo<CodedCase>& info) { return gw::test::caseName(info.param.name); });

TEST(HeifPictures, DeepSamplesKeepTheirDepth) {
  // Opaque deep pictures come from the conversion three samples to a pixel,
  // translucent ones four.
  for (const bool translucent : {true, false})
    for (int bits : {10, 12}) {
      SCOPED_TRACE(bits);
      SCOPED_TRACE(translucent ? "translucent" : "opaque");
      ScratchFolder folder;
      // RGBX64 has the same 64-bit layout as RGBA64 but counts as opaque, so the PNG handed to the
      // encoder carries no alpha.
      QImage deep(24, 16, translucent ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
      // The samples use the 16-bit range without leaving it: red ends at 62111, green at 60005,
      // blue at 37000 and alpha at 19535. The odd offsets 11 and 5 put detail into bits that an
      // 8-bit path would lose.
      for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x)
          deep.setPixelColor(x, y,
                             QColor::fromRgba64(x * 2700 + 11, y * 4000 + 5, 60000 - x * 1000,
                                                translucent ? 65535 - x * 2000 : 65535));
      const QString avif = madeWith(folder, QStringLiteral("avifenc"), {QStringLiteral("-d"), QString::number(bits)},
                                    deep, QStringLiteral("deep.avif"));
      const QImage read = loaded(avif);
      EXPECT_EQ(read.depth(), 64);  // not cut to eight bits a channel
      std::string why;
      // Converted to 16 bits as avifdec converts them; heif-convert keeps the
      // file's depth (shifted up) and rounds its own way, one step apart at most.
      EXPECT_TRUE(sameSamples(read, decodedBy(QStringLiteral("avifdec"), avif, folder), 16, &why)) << why;
      EXPECT_TRUE(sameSamples(read, decodedBy(QStringLiteral("heif-convert"), avif, folder), bits, &why, 1)) << why;
      // Bits for all channels together: 30 or 40 at 10 bits, 36 or 48 at 12.
      EXPECT_EQ(ImagingComponent::fileInfo(avif)->bitsPerPixel, bits * (translucent ? 4 : 3));
    }
}

TEST(HeifPictures, GreyIsReadAndCountedAsGrey) {
  ScratchFolder folder;
  const QImage source = gradient(false, true);
  // With --yuv 400 the file holds brightness and no colour planes.
  const QString avif = madeWith(folder, QStringLiteral("avifenc"),
                                {QStringLiteral("-l"), QStringLiteral("--yuv"), QStringLiteral("400")}, source,
                                QStringLiteral("grey.avif"));
  const QImage read = loaded(avif);
  // The format is checked as well as the colours, since an RGB picture with equal channels would
  // pass the comparisons below.
  EXPECT_EQ(read.format(), QImage::Format_Grayscale8);
  std::string why;
  EXPECT_TRUE(gw::test::sameColours(read, source)) << why;
  EXPECT_TRUE(gw::test::sameColours(read, decodedBy(QStringLiteral("avifdec"), avif, folder)));
  EXPECT_EQ(ImagingComponent::fileInfo(avif)->bitsPerPixel, 8);  // 256 colours, not 2^24
}

TEST(HeifPictures, CutShortIsNoPicture) {
  ScratchFolder folder;
  const QString avif =
      madeWith(folder, QStringLiteral("avifenc"), {QStringLiteral("-l")}, gradient(true), QStringLiteral("a.avif"));
  const QByteArray whole = gw::test::readFile(avif);
  // One cut loses most of the file, the other just its last 20 bytes. The second matters because
  // the start is then intact, and a decoder could be tempted to return a partly filled picture.
  for (const qsizetype kept : {whole.size() / 3, whole.size() - 20}) {
    SCOPED_TRACE(kept);
    const QString cut = gw::test::writeFile(folder.path(QStringLiteral("cut.avif")), whole.left(kept));
    ImagingComponent imaging;
    const gw::Status status = imaging.load(cut);
    // Has to end the test when the load succeeds, because the next line reads the failure.
    ASSERT_FALSE(status);
    EXPECT_EQ(status.failure().number, gw::err::NotAnImage);
  }
}

}  // namespace
