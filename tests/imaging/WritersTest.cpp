/*
 * Saves test pictures in the formats and depths the save table offers and checks the files with
 * readers other than the program's own where one is available. everyWritableCodeAndDepth()
 * supplies the pairs, storedBitsOf() reads the depth from the raw header, and readBack() decodes
 * the file with the reader that readerFor() picks. The decoded picture is compared with the source
 * reduced to the same depth. Further tests look at codes that have no writer, JPEG subsampling and
 * quality, TIFF compression tags, and files read back through ImagingComponent.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <Magick++.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/FormatTable.h"
#include "imaging/ImageTransforms.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"

using gw::test::ScratchFolder;

namespace {

// 70 x 9: runs and single pixels of the four colours, so run-length coders
// see both, and rows are long enough to be packed.
QImage colourPicture() {
  // In row 0 columns 0 to 9 are black, 10 to 19 white and 20 to 29 red. From column 30 on the
  // index changes at each pixel: 210 % 4 = 2, 217 % 4 = 1, 224 % 4 = 0, so red, white, black, then
  // blue.
  const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
  QImage picture(70, 9, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, x < 30 ? colours[(y + x / 10) % 4] : colours[(x * 7 + y * 3) % 4]);
  return picture;
}

// The left 20 columns are solid stripes, black on even rows; to the right every third pixel is
// black. At one bit per pixel 70 columns take 9 bytes with 2 bits left over, so row padding is
// tested as well.
QImage monoPicture() {
  QImage picture(70, 9, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, (x < 20 ? (y % 2 == 0) : ((x * 5 + y) % 3 == 0)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return picture;
}

// Changes the image it is given: orientation and colour space are settled first, because turning a
// picture can swap the width and height read below.
QImage fromMagick(Magick::Image& image) {
  image.autoOrient();  // as a viewer shows it
  image.colorSpace(Magick::sRGBColorspace);
  QImage result(int(image.columns()), int(image.rows()), QImage::Format_ARGB32);
  // Pixels are copied row by row straight into Qt's memory. BGRA is the byte order of
  // Format_ARGB32 on a little-endian machine.
  for (int y = 0; y < result.height(); ++y)
    image.write(0, y, image.columns(), 1, "BGRA", Magick::CharPixel, result.scanLine(y));
  return result;
}

// Magick++ straight from the bytes, with the coder named.
QImage readWithMagick(const QByteArray& bytes, const char* coder, const char* size = nullptr) {
  Magick::Image image;
  try {
    // Raw fax data carries no dimensions, so the size has to be set before the read. Naming the
    // coder keeps Magick++ from choosing one by itself.
    if (size) image.size(size);
    image.magick(coder);
    // A warning leaves a usable image, so it is ignored. Warning derives from Exception and must
    // be caught first, or warnings would count as failures and return a null image.
    image.read(Magick::Blob(bytes.constData(), size_t(bytes.size())));
  } catch (const Magick::Warning&) {
  } catch (const Magick::Exception& e) {
    ADD_FAILURE() << coder << ": " << e.what();
    return {};
  }
  return fromMagick(image);
}

// A program of netpbm or Ghostscript turning the file into PNM.
QImage readWithProgram(const QString& program, const QStringList& arguments, const QString& path) {
  // A missing program is reported as a failure with its own message, so it is not mistaken for an
  // unreadable file.
  const QString found = QStandardPaths::findExecutable(program);
  if (found.isEmpty()) {
    ADD_FAILURE() << program.toStdString() << " is missing (scripts/setup installs it)";
    return {};
  }
  QProcess process;
  // The path goes last, after the options. The program is expected to write the picture to its
  // standard output.
  process.start(found, arguments + QStringList{path});
  process.waitForFinished(60000);
  QImage image;
  // Qt's PNM reader takes the exact kind from the header, so this also accepts the one-bit PBM
  // that the fax and MacPaint tools write. A program that failed or ran out of time leaves no
  // valid picture, and the check below reports its error output.
  image.loadFromData(process.readAllStandardOutput(), "PPM");
  EXPECT_FALSE(image.isNull()) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return image;
}

// All zeros means that the file could not be opened; subsampling also stays 0 when the tag is
// absent.
struct TiffFacts {
  int bitsPerSample = 0, samples = 0, compression = 0, subsampling = 0;
};
TiffFacts tiffFacts(const QString& path) {
  TiffFacts facts;
  TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
  if (!tiff) return facts;
  uint16_t bits = 0, samples = 0, compression = 0, h = 0, v = 0;
  // The defaulted call fills in the standard value when a file leaves the tag out. libtiff writes
  // through the pointer as a 16-bit value, hence the uint16_t variables that are copied into ints
  // later.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  // Only the horizontal factor is kept, as that is what separates the three JPEG flavours here.
  if (TIFFGetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, &h, &v)) facts.subsampling = h;
  TIFFClose(tiff);
  facts.bitsPerSample = bits;
  facts.samples = samples;
  facts.compression = compression;
  return facts;
}

// The casts to quint8 stop bytes above 127 from turning negative and spoiling the result. The
// bytes 18 00 (hex) give 24 here, and 00 18 give 24 in be16().
int le16(const QByteArray& b, int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
int be16(const QByteArray& b, int at) { return quint8(b[at]) << 8 | quint8(b[at + 1]); }

// The depth the file says it holds, read from its header as any reader would.
int storedBitsOf(int code, const QByteArray& b, const QString& path) {
  namespace f = gw::format;
  // The offsets follow from each format's fixed header. In a BMP the bit count is 14 bytes into
  // the info header, after a 14-byte file header: 28. The older OS/2 header has it at 10, hence
  // 24.
  switch (code) {
    case f::WindowsBitmap: return le16(b, 28);
    case f::Os2Bitmap: return le16(b, 24);
    case f::WindowsIcon: return le16(b, 12);
    // Bits per plane times the number of planes: 8 * 3 = 24.
    case f::Pcx: return quint8(b[3]) * quint8(b[65]);
    // Colour type 3 is a palette image, where the bit depth is the whole pixel. Otherwise three
    // samples are assumed, which suits the opaque pictures saved here.
    case f::Png: return quint8(b[25]) == 3 ? quint8(b[24]) : quint8(b[24]) * 3;
    case f::Tga: return quint8(b[16]);
    case f::SunRaster: return be16(b, 14);
    // Colour mode 0 is a bitmap and 2 is indexed; other modes hold 8 bits per channel, so three
    // channels give 24.
    case f::Psd: return be16(b, 24) == 0 ? 1 : be16(b, 24) == 2 ? 8 : 8 * be16(b, 12);
    // The direct-pixel opcode 0x9A is followed by a four-byte base address that the palette
    // opcodes lack, so the pixel size sits four bytes later.
    case f::MacPict: return be16(b, quint8(b[564 + 1]) == 0x9A ? 598 : 594);
    case f::WindowsMetafile: return le16(b, 102);
    // The low three bits hold the colour table's depth minus one: 1 means 2 bits, or four colours.
    case f::Gif: return (quint8(b[10]) & 7) + 1;
    case f::Jpeg444:
    case f::Jpeg422:
    case f::Jpeg411: {
      // Looks for the baseline frame header. Its component count is 9 bytes after the marker, so
      // three components give 24. A file without that marker gives 0, which matches no expected
      // depth.
      const int sof = int(b.indexOf("\xFF\xC0"));
      return sof < 0 ? 0 : 8 * quint8(b[sof + 9]);
    }
    case f::TiffUncompressed:
    case f::TiffLzw:
    case f::TiffJpeg444:
    case f::TiffJpeg422:
    case f::TiffJpeg411:
    case f::TiffCcittRle:
    case f::TiffCcittG3OneD:
    case f::TiffCcittG3TwoD:
    case f::TiffCcittG4: {
      // An RGB file has 8 * 3 = 24, a palette file 8 * 1 = 8.
      const TiffFacts facts = tiffFacts(path);
      return facts.bitsPerSample * facts.samples;
    }
    default: return 1;  // the one-bit formats
  }
}

enum class Reader { Magick, Qt, Netpbm, Ghostscript, WrappedInTiff, OwnOnly };
// readerFor() fills this by position, so the order of the fields matters. The name is a coder for
// Magick, an image format for Qt and a program for the two command-line readers.
struct ReaderSpec {
  Reader reader = Reader::Magick;
  const char* name = nullptr;  // Magick coder or program
  bool lossless = true;
  bool page = false;  // the picture sits at the top-left of a larger page
};

ReaderSpec readerFor(int code) {
  namespace f = gw::format;
  // When lossless is false the test still compares the size but not the pixels. A one-bit format
  // that is not listed, such as Microsoft Paint, falls to the default and is read by the program
  // itself.
  switch (code) {
    case f::WindowsBitmap:
    case f::Os2Bitmap: return {Reader::Magick, "BMP"};
    case f::WindowsIcon: return {Reader::Qt, "ico"};  // Magick++ has no 16-bit icons
    case f::Pcx: return {Reader::Netpbm, "pcxtoppm"};
    case f::Png: return {Reader::Magick, "PNG"};
    case f::Tga: return {Reader::Magick, "TGA"};
    case f::SunRaster: return {Reader::Magick, "SUN"};
    case f::Psd: return {Reader::Magick, "PSD"};  // indexed files: see readBack
    case f::MacPict: return {Reader::Magick, "PICT"};
    case f::WordPerfectRaster: return {Reader::Magick, "WPG"};
    case f::WindowsMetafile: return {Reader::Magick, "WMF", false};
    case f::Cals: return {Reader::Magick, "CALS"};
    case f::Jpeg444:
    case f::Jpeg422:
    case f::Jpeg411: return {Reader::Magick, "JPEG", false};
    case f::TiffJpeg444:
    case f::TiffJpeg422:
    case f::TiffJpeg411: return {Reader::Magick, "TIFF", false};
    case f::TiffUncompressed:
    case f::TiffLzw:
    case f::TiffCcittRle:
    case f::TiffCcittG3OneD:
    case f::TiffCcittG3TwoD:
    case f::TiffCcittG4: return {Reader::Magick, "TIFF"};
    case f::FaxG3OneD: return {Reader::Netpbm, "g3topbm", true, true};
    case f::FaxG3TwoD: return {Reader::WrappedInTiff, nullptr, true, true};
    case f::FaxG4: return {Reader::Magick, "GROUP4", true, true};
    case f::Gif: return {Reader::Magick, "GIF"};
    case f::WebpLossless: return {Reader::Magick, "WEBP"};
    case f::WebpLossy: return {Reader::Magick, "WEBP", false};
    case f::MacPaint: return {Reader::Netpbm, "macptopbm", true, true};
    case f::GemImage: return {Reader::Netpbm, "gemtopnm"};
    case f::Eps: return {Reader::Ghostscript, "gs"};
    default: return {Reader::OwnOnly};
  }
}

QImage readBack(int code, const QByteArray& bytes, const QString& path) {
  // A copy, so the reader can be replaced for a single file. The test asks readerFor() again for
  // the other two flags, which this replacement leaves untouched.
  ReaderSpec spec = readerFor(code);
  // Magick++ 6 refuses every indexed-colour PSD; our own reader takes those.
  if (code == gw::format::Psd && be16(bytes, 24) == 2) spec.reader = Reader::OwnOnly;
  switch (spec.reader) {
    // The size is needed for raw Group 4 data: a fax line of 1728 pixels and the 9 rows of the
    // test picture.
    case Reader::Magick: return readWithMagick(bytes, spec.name, code == gw::format::FaxG4 ? "1728x9" : nullptr);
    case Reader::Qt: return QImageReader(path, spec.name).read();
    case Reader::Netpbm: {
      return readWithProgram(QString::fromLatin1(spec.name), {}, path);
    }
    case Reader::Ghostscript:
      // The picture leaves through standard output, so -q is needed to keep messages out of it. At
      // 72 dots per inch one PostScript point becomes one pixel, and EPSCrop trims the page to the
      // bounding box, so the size can equal the source's.
      return readWithProgram(
          "gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-dEPSCrop", "-r72", "-sOutputFile=-"},
          path);
    case Reader::WrappedInTiff: {
      // No reader here takes raw two-dimensional G3: libtiff decodes it inside a TIFF.
      const QString wrapped = path + ".tif";
      TIFF* tiff = TIFFOpen(wrapped.toLocal8Bit().constData(), "w");
      // Must equal the height of monoPicture(), since the raw data does not state it. The whole
      // picture is a single strip, so rows per strip gets the same value.
      const uint32_t rows = 9;
      TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(1728));
      TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, rows);
      TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
      TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
      // Tells the decoder that lines may be coded against the line above and that fill bits align
      // the line ends.
      TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, uint32_t(GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS));
      TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
      // The raw call stores the bytes as they are; the ordinary strip call would compress them
      // again.
      TIFFWriteRawStrip(tiff, 0, const_cast<char*>(bytes.constData()), bytes.size());
      // Closing writes the directory of tags, so it has to come before the file is read.
      TIFFClose(tiff);
      return readWithMagick(gw::test::readFile(wrapped), "TIFF");
    }
    case Reader::OwnOnly: {
      gw::ImagingComponent component;
      EXPECT_TRUE(component.load(path));
      return component.toImage();
    }
  }
  return {};
}

// Gives the depth storedBitsOf() should find when the format cannot hold the requested one as it
// stands. Sun Raster goes up from 4 to 8 and from 16 to 24. A TIFF at 16 has 16 bits in each of
// three samples, 16 * 3 = 48.
int expectedStoredBits(int code, int bits) {
  if (code == gw::format::SunRaster && bits == 4) return 8;
  if (code == gw::format::SunRaster && bits == 16) return 24;
  if ((code == gw::format::TiffUncompressed || code == gw::format::TiffLzw) && bits == 16) return 48;
  if (code == gw::format::MacPict && bits == 24) return 32;  // 24-bit colour is stored as 32-bit pixels
  return bits;
}

struct Written {
  int code;
  int bits;
};

// Walks the program's own save table, so a format or depth added there is tested without a change
// here. An entry whose code depends on the flavour contributes one code per flavour, and each code
// is paired with each depth the entry allows: three flavours at one depth give three pairs.
std::vector<Written> everyWritableCodeAndDepth() {
  std::vector<Written> all;
  for (const gw::SaveFormatEntry& entry : gw::kSaveFormats) {
    std::vector<int> codes;
    if (entry.codeByFlavor())
      for (std::size_t i = 0; i < entry.flavorCount; ++i) codes.push_back(entry.flavors[i].code);
    else
      codes.push_back(entry.code);
    for (int code : codes)
      for (int bits : gw::kSaveDepths)
        if (entry.depths.has(bits)) all.push_back({code, bits});
  }
  return all;
}

// Two tests share this list: one skips these codes and the other demands that they fail. A code
// that gains a writer must be taken out, or the second test fails.
bool withoutWriter(int code) {
  namespace f = gw::format;
  return code == f::LeadCompressed || code == f::LeadCompressed1Bit || code == f::IocaG3OneD || code == f::IocaG3TwoD ||
         code == f::IocaG4 || code == f::WinFaxG3 || code == f::WinFaxG4 || code == f::FlashPix;
}

}  // namespace

TEST(Writers, EveryCodeAtEveryEnabledDepthWritesAFileAnotherReaderReads) {
  ASSERT_TRUE(gw::imaging::initialiseLimits());
  ScratchFolder folder;
  for (const Written& w : everyWritableCodeAndDepth()) {
    if (withoutWriter(w.code)) continue;
    // Icon sets hold several pictures: IconSetWritersTest reads them back.
    if (w.code == gw::format::WindowsIconAllSizes || w.code == gw::format::AppleIcon) continue;
    SCOPED_TRACE(testing::Message() << "code " << w.code << " at " << w.bits << " bits");
    // One-bit formats get a picture that is already black and white, so reducing the depth has
    // nothing to approximate.
    const QImage picture = w.bits == 1 ? monoPicture() : colourPicture();
    // Code and depth are both part of the name, which gives each pair its own file. The extension
    // is passed with its length, so it need not end in a zero byte.
    const QString path =
        folder.path(QStringLiteral("out-%1-%2.%3")
                        .arg(w.code)
                        .arg(w.bits)
                        .arg(QString::fromLatin1(gw::extensionOfFormatCode(w.code).data(),
                                                 qsizetype(gw::extensionOfFormatCode(w.code).size()))));
    const gw::Status saved = gw::saveImage(picture, path, w.code, w.bits, 20);
    ASSERT_TRUE(saved) << saved.failure().number << " " << saved.failure().text.toStdString();
    const QByteArray bytes = gw::test::readFile(path);
    ASSERT_FALSE(bytes.isEmpty());
    // For these codes storedBitsOf() has no case and would answer 1, which is wrong for an 8-bit
    // EPS, for example. They are still read back below.
    if (w.code != gw::format::FaxG3OneD && w.code != gw::format::FaxG3TwoD && w.code != gw::format::FaxG4 &&
        w.code != gw::format::MacPaint && w.code != gw::format::Eps && w.code != gw::format::MicrosoftPaint &&
        w.code != gw::format::GemImage && w.code != gw::format::WordPerfectRaster &&
        w.code != gw::format::WebpLossless && w.code != gw::format::WebpLossy) {
      EXPECT_EQ(storedBitsOf(w.code, bytes, path), expectedStoredBits(w.code, w.bits));
    }

    // Neither Qt, Magick++ nor icoutils read 16-bit icon images (Windows does).
    if (w.code == gw::format::WindowsIcon && w.bits == 16) continue;
    // 16-bit icons have left the loop by now, but only after their header depth was checked.
    const QImage back = readBack(w.code, bytes, path);
    ASSERT_FALSE(back.isNull());
    const ReaderSpec spec = readerFor(w.code);
    // Fax and MacPaint readers return a full page, so it need only be large enough to contain the
    // picture. The crop below then takes the top-left part for the comparison.
    if (spec.page) {
      EXPECT_GE(back.width(), picture.width());
      EXPECT_GE(back.height(), picture.height());
    } else {
      EXPECT_EQ(back.size(), picture.size());
    }
    // The file can hold no more than the chosen depth allows, so the comparison is with the source
    // after the same reduction.
    const QImage expected = *gw::imaging::convertedToDepth(picture, w.bits);
    const QImage shown = back.copy(0, 0, picture.width(), picture.height());
    if (spec.lossless) {
      // Five bits per channel move in steps of 8, and readers widen them to eight bits in
      // different ways. Other depths must match exactly.
      EXPECT_TRUE(gw::test::sameColours(shown, expected, w.bits == 16 ? 8 : 0));
    }
  }
}

TEST(Writers, CodesWithoutAWriterFailWithNoCodec) {
  ScratchFolder folder;
  for (const Written& w : everyWritableCodeAndDepth()) {
    if (!withoutWriter(w.code)) continue;
    const QString path = folder.path("none");
    EXPECT_EQ(gw::saveImage(colourPicture(), path, w.code, w.bits).errorNumber(), gw::err::NoCodec) << w.code;
    // A refused save must not leave an empty or partial file behind. This also lets all the codes
    // use the same path.
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST(Writers, JpegSubsamplingFollowsTheCodeAndTheQualityFactorTheFileSize) {
  // Neighbouring pixels differ strongly, which leaves much fine detail for the quality factor to
  // keep or discard.
  QImage photo(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, (x * y) & 255));
  ScratchFolder folder;
  struct Case {
    int code;
    int horizontal;
  };
  for (const Case& c : {Case{gw::format::Jpeg444, 1}, Case{gw::format::Jpeg422, 2}, Case{gw::format::Jpeg411, 4}}) {
    const QString path = folder.path(QStringLiteral("s%1.jpg").arg(c.code));
    ASSERT_TRUE(gw::saveImage(photo, path, c.code, 24, 20));
    const QByteArray bytes = gw::test::readFile(path);
    // The frame header holds the sampling of the first component 11 bytes after the marker,
    // horizontal factor in the high half and vertical in the low half. For the 4:1:1 code that is
    // 4 << 4 | 1, or 0x41.
    const int sof = int(bytes.indexOf("\xFF\xC0"));
    ASSERT_GE(sof, 0);
    EXPECT_EQ(quint8(bytes[sof + 11]), c.horizontal << 4 | 1) << c.code;  // first component's sampling
  }
  for (const Case& c :
       {Case{gw::format::TiffJpeg444, 1}, Case{gw::format::TiffJpeg422, 2}, Case{gw::format::TiffJpeg411, 4}}) {
    const QString path = folder.path(QStringLiteral("s%1.tif").arg(c.code));
    ASSERT_TRUE(gw::saveImage(photo, path, c.code, 24, 20));
    // Checked first because a subsampling tag says little unless the data is JPEG.
    EXPECT_EQ(tiffFacts(path).compression, COMPRESSION_JPEG);
    EXPECT_EQ(tiffFacts(path).subsampling, c.horizontal) << c.code;
  }
  // A low factor means better quality: the file saved with 2 must be more than twice as large as
  // the one saved with 255.
  ASSERT_TRUE(gw::saveImage(photo, folder.path("best.jpg"), gw::format::Jpeg444, 24, 2));
  ASSERT_TRUE(gw::saveImage(photo, folder.path("small.jpg"), gw::format::Jpeg444, 24, 255));
  EXPECT_GT(gw::test::readFile(folder.path("best.jpg")).size(),
            2 * gw::test::readFile(folder.path("small.jpg")).size());
}

TEST(Writers, TiffCompressionFollowsTheFlavour) {
  ScratchFolder folder;
  struct Case {
    int code;
    int bits;
    int compression;
  };
  // Both Group 3 flavours share one compression tag, so this test cannot tell them apart; the
  // read-back test decodes each of them.
  const Case cases[] = {
      {gw::format::TiffUncompressed, 24, COMPRESSION_NONE},    {gw::format::TiffLzw, 8, COMPRESSION_LZW},
      {gw::format::TiffCcittRle, 1, COMPRESSION_CCITTRLE},     {gw::format::TiffCcittG3OneD, 1, COMPRESSION_CCITTFAX3},
      {gw::format::TiffCcittG3TwoD, 1, COMPRESSION_CCITTFAX3}, {gw::format::TiffCcittG4, 1, COMPRESSION_CCITTFAX4}};
  for (const Case& c : cases) {
    const QString path = folder.path(QStringLiteral("c%1.tif").arg(c.code));
    ASSERT_TRUE(gw::saveImage(c.bits == 1 ? monoPicture() : colourPicture(), path, c.code, c.bits));
    EXPECT_EQ(tiffFacts(path).compression, c.compression) << c.code;
  }
}

TEST(Writers, OwnFormatsReadBackThroughTheComponent) {
  // The album shows the formats only our own readers know.
  ScratchFolder folder;
  struct Case {
    int code;
    int bits;
  };
  const Case cases[] = {{gw::format::MacPaint, 1},
                        {gw::format::MicrosoftPaint, 1},
                        {gw::format::GemImage, 1},
                        {gw::format::Eps, 8},
                        {gw::format::WordPerfectRaster, 4},
                        {gw::format::WindowsMetafile, 8},
                        {gw::format::WindowsMetafile, 24},
                        {gw::format::Pcx, 1},
                        {gw::format::Pcx, 4},
                        {gw::format::Pcx, 8},
                        {gw::format::Pcx, 24},
                        {gw::format::Psd, 8},
                        {gw::format::Tga, 16}};
  // Several codes appear at more than one depth, so the depth is part of the file name here too.
  for (const auto& [code, bits] : cases) {
    const QString path = folder.path(QStringLiteral("own%1-%2.%3")
                                         .arg(code)
                                         .arg(bits)
                                         .arg(QString::fromLatin1(gw::extensionOfFormatCode(code).data(),
                                                                  qsizetype(gw::extensionOfFormatCode(code).size()))));
    ASSERT_TRUE(gw::saveImage(bits == 1 ? monoPicture() : colourPicture(), path, code, bits)) << code;
    gw::ImagingComponent component;
    ASSERT_TRUE(component.load(path)) << code;
    // The component must report the depth that was asked for, as none of these pairs is stored at
    // another one.
    EXPECT_EQ(component.storedBits(), bits) << code;
    const QImage expected = *gw::imaging::convertedToDepth(bits == 1 ? monoPicture() : colourPicture(), bits);
    // Both source pictures are 70 x 9, so one crop serves all cases, including the larger MacPaint
    // page. The tolerance of 8 applies to the 16-bit TGA.
    EXPECT_TRUE(gw::test::sameColours(component.toImage().copy(0, 0, 70, 9), expected, bits == 16 ? 8 : 0)) << code;
  }
}
