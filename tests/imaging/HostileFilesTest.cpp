/*
 * Builds image files in memory whose headers claim far more pixels than their bytes hold, or whose
 * contents are cut, corrupt or scripts, and checks that loading them ends in the expected error
 * number. The builders put each format's header together from the byte-order helpers or overwrite
 * the size fields of fixture files. The tests write the results to a scratch folder and pass the
 * path to ImagingComponent, usually a fresh one per case, so that hasBitmap speaks for that file
 * alone. One test also measures peak memory, which needs a warm-up pass over the same files first.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "ImagingTestSupport.h"
#include "TestEnvironment.h"
#include "imaging/ImagingComponent.h"
#include "imaging/ImagingLimits.h"
#include "imaging/MagickCodec.h"
#include "imaging/MagickPolicy.h"
#include "imaging/PcxDecoder.h"

using gw::ImagingComponent;
using gw::test::ScratchFolder;

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. A wrong value here
// would get the file refused for its checksum before its claimed size was ever looked at.
quint32 crc32Of(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFF;
  for (char c : bytes) {
    crc ^= quint8(c);
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a bit that is shifted out as one.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Most significant byte first, as PNG, PSD, HEIF and JPEG 2000 store numbers: 100000 is 0x000186A0
// and becomes 00 01 86 A0.
QByteArray be32(quint32 v) {
  const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  return QByteArray(bytes, 4);
}
// Keeps the low 16 bits and drops the rest without a word, so a GIF side above 65535 would wrap
// round to a small one.
QByteArray le16(quint32 v) {
  const char bytes[] = {char(v), char(v >> 8)};
  return QByteArray(bytes, 2);
}
// The low half goes first: 100000 becomes A0 86 01 00.
QByteArray le32(quint32 v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The length counts the data alone, while the checksum covers the type and the data. Swapping
// either rule makes the chunk invalid.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
  return be32(quint32(data.size())) + type + data + be32(crc32Of(type + data));
}

// A PNG of a few kilobytes whose header claims width x height RGB pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
  // After the two sides come 8 bits a sample, colour type 2 (RGB) and zeros for the compression,
  // filter and interlace methods.
  const QByteArray header = be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
  // Four megabytes of zeros deflate to a few kilobytes, yet the stream is valid, so a decoder that
  // trusted the header would find real rows to unpack. At 20000 pixels a row takes 60001 bytes
  // with its filter byte, so they fill only 69 whole rows.
  const QByteArray zeros(4 * 1024 * 1024, '\0');
  const QByteArray deflated = qCompress(zeros, 9).mid(4);  // zlib stream without Qt's length prefix
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", deflated) +
         pngChunk("IEND", {});
}

// A 14-byte file header and a 40-byte info header, hence the pixel offset of 54, then 1024 bytes
// of pixels. A claim of 100000 x 100000 at 24 bits would need 30 GB.
QByteArray bmpClaiming(quint32 width, quint32 height) {
  return QByteArray("BM") + le32(54 + 1024) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) + le16(1) +
         le16(24) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + QByteArray(1024, '\x55');
}

// PSD stores the height before the width. The fields after them say 8 bits a channel and RGB mode,
// and the zeros that follow read as empty sections and then as raw picture data.
QByteArray psdClaiming(quint32 width, quint32 height) {
  return QByteArray("8BPS") + QByteArray("\x00\x01", 2) + QByteArray(6, '\0') + QByteArray("\x00\x03", 2) +
         be32(height) + be32(width) + QByteArray("\x00\x08\x00\x03", 4) + QByteArray(4096, '\0');
}

// A little-endian TIFF with one directory and a single strip of 8-bit grey. The strip is said to
// span the full height but to hold 4096 bytes, which is what really follows.
QByteArray tiffClaiming(quint32 width, quint32 height) {
  struct Entry {
    quint16 tag, type;
    quint32 count, value;
  };
  // Entries stand in ascending tag order, as TIFF demands. Tag 273 places the strip at byte 200
  // and tag 279 gives its length, so both must change together with the padding and the data
  // below.
  const Entry entries[] = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                           {259, 3, 1, 1},     {262, 3, 1, 1},      {273, 4, 1, 200},
                           {277, 3, 1, 1},     {278, 4, 1, height}, {279, 4, 1, 4096}};
  QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(std::size(entries));
  // Type 3 values are 16 bits wide, but writing them as 32 little-endian bits leaves the value in
  // the first two bytes of the field, where readers look for it.
  for (const Entry& e : entries) tiff += le16(e.tag) + le16(e.type) + le32(e.count) + le32(e.value);
  tiff += le32(0);
  // The header, the count, nine entries of 12 bytes and the closing zero come to 8 + 2 + 108 + 4 =
  // 122 bytes, and padding to 200 makes the strip offset true.
  tiff.resize(200, '\0');
  return tiff + QByteArray(4096, '\0');
}

// Both the canvas and its one frame claim the full size. 0x80 announces a colour table of two
// entries, which are the six zero bytes, and the last seven bytes hold the frame flags, a tiny LZW
// stream and the trailer.
QByteArray gifClaiming(quint32 width, quint32 height) {
  return QByteArray("GIF89a") + le16(width) + le16(height) + QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\0') +
         QByteArray(",") + le16(0) + le16(0) + le16(width) + le16(height) +
         QByteArray("\x00\x02\x02\x4c\x01\x00\x3b", 7);
}

}  // namespace

// The whole file as bytes, so that a test can cut it or change its size fields without touching
// the fixture on disk.
QByteArray modernFixture(const char* name) {
  return gw::test::readFile(gw::test::fixturePath(QStringLiteral("modern/") + QLatin1String(name)));
}

// Every "ispe" box (the picture's size) of a HEIF or AVIF file set to claim
// width x height.
QByteArray heifClaiming(QByteArray file, quint32 width, quint32 height) {
  // The box type is followed by four bytes of version and flags, so the width starts 8 bytes after
  // the match. Eight bytes replace eight, which keeps the box lengths and offsets elsewhere in the
  // file valid.
  for (qsizetype at = file.indexOf("ispe"); at >= 0; at = file.indexOf("ispe", at + 4))
    file.replace(at + 8, 8, be32(width) + be32(height));
  return file;
}

// The SIZ marker of a JPEG 2000 code stream (and the JP2 header box) set
// to claim width x height.
QByteArray jpeg2000Claiming(QByteArray file, quint32 width, quint32 height) {
  // The markers FF4F and FF51 stand next to each other at the start of a code stream. Two 16-bit
  // fields come after them, which puts the width at offset 8 and the height at 12.
  const qsizetype siz = file.indexOf("\xFF\x4F\xFF\x51");
  if (siz >= 0) file.replace(siz + 8, 8, be32(width) + be32(height));
  // The box header gives the height first, the reverse of the code stream. A bare .j2k file has no
  // such box, and this step then leaves it as it is.
  const qsizetype header = file.indexOf("ihdr");
  if (header >= 0) file.replace(header + 4, 8, be32(height) + be32(width));
  return file;
}

// Checks both directions of the policy: the forbidden coders are denied, and the old formats
// listed last stay open, so a rule that is too wide fails here as well.
TEST(HostileFiles, LimitsAndCoderPolicyAreInForce) {
  ASSERT_TRUE(gw::imaging::initialiseLimits());
  EXPECT_TRUE(gw::imaging::magickUsable());
  // Qt takes an allocation limit of 0 as no limit, so a positive value shows that one is set.
  EXPECT_GT(QImageReader::allocationLimit(), 0);
  for (const QString& coder : gw::imaging::forbiddenMagickCoders())
    EXPECT_TRUE(gw::imaging::magickCoderDenied(coder)) << coder.toStdString();
  for (const char* coder : {"PCX", "PSD", "SUN", "PICT", "CALS", "FAX", "WPG", "WMF"})
    EXPECT_FALSE(gw::imaging::magickCoderDenied(QString::fromLatin1(coder))) << coder;
}

// Each file must be refused on its claimed size alone, by load and by fileInfo, with hardly any
// rise in the peak memory of the process.
TEST(HostileFiles, HeadersClaimingMoreThanTheLimitFailFromTheHeaderWithoutMemoryGrowth) {
  struct Case {
    const char* name;
    const char* file;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"PNG 100000 x 100000", "bomb.png", pngClaiming(100000, 100000)},
      {"PNG 20000 x 20000", "bomb2.png", pngClaiming(20000, 20000)},
      {"BMP 100000 x 100000", "bomb.bmp", bmpClaiming(100000, 100000)},
      {"TIFF 100000 x 100000", "bomb.tif", tiffClaiming(100000, 100000)},
      {"PSD 100000 x 100000", "bomb.psd", psdClaiming(100000, 100000)},
      {"GIF 65535 x 65535", "bomb.gif", gifClaiming(65535, 65535)},
      {"HEIC 100000 x 100000", "bomb.heic", heifClaiming(modernFixture("gradient.heic"), 100000, 100000)},
      {"AVIF 100000 x 100000", "bomb.avif", heifClaiming(modernFixture("gradient.avif"), 100000, 100000)},
      {"JP2 100000 x 100000", "bomb.jp2", jpeg2000Claiming(modernFixture("four.jp2"), 100000, 100000)},
      {"J2K 100000 x 100000", "bomb.j2k", jpeg2000Claiming(modernFixture("four.j2k"), 100000, 100000)},
  };
  ScratchFolder folder;
  // Warm up the decoders, so that loading their code does not count.
  const QString small = folder.path("small.png");
  ASSERT_TRUE(gw::saveImage(gw::test::fourColourPicture(), folder.path("small.bmp"), gw::format::WindowsBitmap, 24));
  ImagingComponent warm;
  // Each file is written and loaded once here. The measured loop below reads the same files again
  // and does not write them itself.
  for (const Case& c : cases) {
    const QString path = folder.path(QString::fromLatin1(c.file));
    gw::test::writeFile(path, c.bytes);
    (void)warm.load(path);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.path(QString::fromLatin1(c.file));
    // The input has to be small, or reading it could account for part of the growth measured
    // below.
    EXPECT_LT(c.bytes.size(), 64 * 1024);
    // The peak must be reset before the baseline is read. Otherwise an earlier, higher peak would
    // hide whatever this case allocates.
    gw::test::resetPeakMemory();
    const qint64 before = gw::test::peakMemoryKb();
    ImagingComponent component;
    EXPECT_EQ(component.load(path).errorNumber(), gw::err::NotAnImage);
    EXPECT_EQ(ImagingComponent::fileInfo(path).errorNumber(), gw::err::NotAnImage);
    const qint64 growth = gw::test::peakMemoryKb() - before;
    // In kilobytes, so about 30 MB. Even at one byte a pixel the smallest claim, 20000 x 20000,
    // would take 400 MB, so a decoder that allocates and touches the full picture goes far past
    // this.
    EXPECT_LT(growth, 30 * 1024) << growth << " kB";
    EXPECT_FALSE(component.hasBitmap());
  }
}

// Magick++'s TIFF coder reads the header, Qt's TIFF plugin the pixels: the
// libtiff messages of the damaged file once went to a handler Magick++ had
// left behind, which ended the process.
TEST(HostileFiles, ADamagedTiffGoesThroughBothTiffReadersInOneProcess) {
  const QString damaged = gw::test::fixturePath(QStringLiteral("damaged.tif"));
  // The order matters: fileInfo comes first, so the header has been through Magick++ by the time
  // load decodes the pixels.
  const gw::Outcome<gw::ImageFileInfo> info = gw::ImagingComponent::fileInfo(damaged);
  ASSERT_TRUE(info) << info.failure().text.toStdString();
  EXPECT_EQ(QSize(info->width, info->height), QSize(24, 17));
  gw::ImagingComponent imaging;
  // The damage does not make the load fail: a picture of the size the header gives is expected.
  EXPECT_TRUE(imaging.load(damaged));
  EXPECT_EQ(imaging.bitmapSize(), QSize(24, 17));
}

// Found by the PCX fuzz target: a 130-byte header of 7,929 x 7,937 pixels in
// no planes at all was "decoded" into a blank picture of 63 MB.
TEST(HostileFiles, APcxWithoutPlanesIsNoPicture) {
  // Bytes left at zero include xmin and ymin, so the picture measures 8000 x 8000.
  QByteArray header(128, '\0');
  header[0] = '\x0A';
  header[1] = 5;
  header[3] = 1;  // bits a plane
  for (const int at : {8, 10}) {
    header[at] = char(0x3F);  // xmax, ymax: 7,999
    header[at + 1] = char(0x1F);
  }
  // 8000 pixels at one bit make 1000 bytes a line, stored low byte first as E8 03. The line length
  // therefore agrees with the width and is no reason to refuse the file.
  header[66] = char(1000 & 0xFF);  // bytes a line
  header[67] = char(1000 >> 8);
  // With no planes there is nothing to decode. With one plane the header adds up, but the 8 MB of
  // lines it calls for are not there, since the data ends with the header.
  for (const int planes : {0, 1}) {
    header[65] = char(planes);
    EXPECT_EQ(gw::imaging::decodePcx(header).errorNumber(), gw::err::NotAnImage) << planes << " planes";
  }
}

TEST(HostileFiles, BadFilesFailWithTheirNumbers) {
  ScratchFolder folder;
  // Saved in a folder of its own, which goes away when the lambda returns. The bytes are read
  // before that.
  const QByteArray bmp = [] {
    ScratchFolder made;
    gw::saveImage(gw::test::fourColourPicture(), made.path("x.bmp"), gw::format::WindowsBitmap, 24);
    return gw::test::readFile(made.path("x.bmp"));
  }();
  const QByteArray png = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(64, 64, QImage::Format_RGB32);
    // The product in the blue channel keeps the picture from compressing to almost nothing, so
    // that half of the file still ends inside pixel data.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 255));
    picture.save(&buffer, "png");
    return bytes;
  }();
  const QByteArray jpeg = [] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 255));
    picture.save(&buffer, "jpeg");
    return bytes;
  }();
  struct Case {
    const char* name;
    const char* file;
    QByteArray bytes;
    int number;
  };
  // NotAnImage stands for files that are broken or no picture at all, NoCodec for kinds that are
  // known but not decoded here, such as video, FlashPix and bare PostScript. The corrupt PNG keeps
  // its first 60 bytes, which cover signature and header, and its last 12, the end chunk, so only
  // the middle is bad. In the last icon the entry claims 0x7F000000 bytes in a file of 64.
  const Case cases[] = {
      {"empty file", "empty.bmp", QByteArray(), gw::err::NotAnImage},
      {"text named as an image", "words.png", "just some words", gw::err::NotAnImage},
      {"garbage with a PCX extension", "noise.pcx", QByteArray(300, '\x42'), gw::err::NotAnImage},
      {"truncated BMP", "cut.bmp", bmp.left(bmp.size() / 2), gw::err::NotAnImage},
      {"BMP header only", "head.bmp", bmp.left(30), gw::err::NotAnImage},
      {"truncated PNG", "cut.png", png.left(png.size() / 2), gw::err::NotAnImage},
      {"truncated JPEG", "cut.jpg", jpeg.left(jpeg.size() / 2), gw::err::NotAnImage},
      {"PNG with a corrupt body", "bad.png", png.left(60) + QByteArray(200, '\x13') + png.right(12),
       gw::err::NotAnImage},
      {"video file", "clip.avi", QByteArray("RIFF\x10\0\0\0AVI LIST", 16), gw::err::NoCodec},
      {"FlashPix file", "photo.fpx", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'),
       gw::err::NoCodec},
      {"PostScript without a preview", "page.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n",
       gw::err::NoCodec},
      {"truncated HEIC", "cut.heic", modernFixture("gradient.heic").left(400), gw::err::NotAnImage},
      {"truncated AVIF", "cut.avif", modernFixture("gradient.avif").left(250), gw::err::NotAnImage},
      {"HEIC whose boxes are noise", "bad.heic", modernFixture("gradient.heic").left(32) + QByteArray(800, '\x5A'),
       gw::err::NotAnImage},
      {"truncated JPEG 2000 file", "cut.jp2", modernFixture("four.jp2").left(150), gw::err::NotAnImage},
      {"truncated JPEG 2000 code stream", "cut.j2k", modernFixture("four.j2k").left(100), gw::err::NotAnImage},
      {"HEIF brand without boxes", "empty.heic",
       QByteArray("\0\0\0\x18"
                  "ftypheic\0\0\0\0mif1heic",
                  24),
       gw::err::NotAnImage},
      {"Apple icon of PNG pictures claiming 20000 x 20000", "bomb.icns",
       [] {
         const QByteArray png = pngClaiming(20000, 20000);
         // Lengths in this format include their own 8-byte header. The three entries are the same
         // oversized PNG, so no smaller picture is left to fall back on.
         const QByteArray entry = QByteArray("ic08") + be32(quint32(8 + png.size())) + png;
         return QByteArray("icns") + be32(quint32(8 + 3 * entry.size())) + entry + entry + entry;
       }(),
       gw::err::NotAnImage},
      {"Apple icon whose entry runs past the end", "cut.icns",
       QByteArray("icns\0\0\0\x40ic08\x7F\0\0\0", 16) + QByteArray(48, '\0'), gw::err::NotAnImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = gw::test::writeFile(folder.path(QString::fromLatin1(c.file)), c.bytes);
    ImagingComponent component;
    EXPECT_EQ(component.load(path).errorNumber(), c.number);
    EXPECT_FALSE(component.hasBitmap());
  }
  ImagingComponent component;
  EXPECT_EQ(component.load(folder.path("missing.png")).errorNumber(), gw::err::FileNotFound);
  EXPECT_EQ(ImagingComponent::fileInfo(folder.path("missing.png")).errorNumber(), gw::err::FileNotFound);
  // A folder exists, so it must give an access error and not the number for a missing file,
  // whatever its name ends in.
  QDir().mkpath(folder.path("folder.png"));
  EXPECT_EQ(component.load(folder.path("folder.png")).errorNumber(), gw::err::PathFileAccess);
  // A named pipe is no file: opening it would wait for a writer forever.
  const QString pipe = folder.path("pipe.png");
  // The mode lets the owner read and write, so permissions are not what makes the calls below
  // fail.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(component.load(pipe).errorNumber(), gw::err::PathFileAccess);
  EXPECT_EQ(ImagingComponent::fileInfo(pipe).errorNumber(), gw::err::PathFileAccess);
}

TEST(HostileFiles, NeitherNamesNorContentsReachCodersOutsideTheAllowList) {
  ScratchFolder folder;
  // This file appears only if the MSL script is carried out, which makes its absence the proof in
  // the loop below.
  const QString victim = folder.path("written-by-a-script.png");
  const QString secret = gw::test::writeFile(folder.path("secret.txt"), "secret");
  const QByteArray msl = "<?xml version=\"1.0\"?><image><read filename=\"" + secret.toUtf8() +
                         "\"/><write filename=\"" + victim.toUtf8() + "\"/></image>";
  const QByteArray mvg =
      "push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 '" + secret.toUtf8() + "'\npop graphic-context\n";
  const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><image href=\"" +
                         secret.toUtf8() + "\" width=\"10\" height=\"10\"/></svg>";
  struct Case {
    const char* name;
    QString file;
    QByteArray bytes;
  };
  // The same scripts come in by extension, by content under a harmless extension, by a name that
  // looks like a coder prefix and by a leading @, which ImageMagick can take as a list of files.
  const Case cases[] = {
      {"MVG named .mvg", "x.mvg", mvg},
      {"MVG named .png", "x.png", mvg},
      {"MSL behind a prefix-like name", "msl:x.png", msl},
      {"MSL named .msl", "x.msl", msl},
      {"an @file list", "@list.png", secret.toUtf8()},
      {"text for the TEXT coder", "x.txt", "text:" + secret.toUtf8()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = gw::test::writeFile(folder.path(c.file), c.bytes);
    ImagingComponent component;
    const gw::Status loaded = component.load(path);
    EXPECT_FALSE(loaded);
    // Either number will do: which one comes up depends on how far the file was recognised, and
    // the test only asks that it is refused.
    EXPECT_TRUE(loaded.errorNumber() == gw::err::NotAnImage || loaded.errorNumber() == gw::err::NoCodec);
    EXPECT_FALSE(QFileInfo::exists(victim));
  }
  // SVG is rendered here, never by Magick++'s coder, and whatever its name
  // the file its <image> names is not read: nothing is drawn.
  for (const QString& file : {QStringLiteral("x.svg"), QStringLiteral("y.bmp")}) {
    SCOPED_TRACE(file.toStdString());
    ImagingComponent component;
    ASSERT_TRUE(component.load(gw::test::writeFile(folder.path(file), svg)));
    // The <image> is the only element in the drawing, so one pixel that is not fully clear would
    // mean something was drawn for it.
    const QImage picture = component.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) EXPECT_EQ(qAlpha(picture.pixel(x, y)), 0);
  }
  // A name that only looks like a coder prefix is a (missing) file here.
  ImagingComponent component;
  // x.msl itself exists from the loop above. FileNotFound therefore shows that the prefix was kept
  // as part of the path and not stripped off.
  EXPECT_EQ(component.load(QStringLiteral("MSL:") + folder.path("x.msl")).errorNumber(), gw::err::FileNotFound);
  // Asking the Magick++ codec directly for a forbidden coder is refused.
  for (const char* coder : {"MVG", "MSL", "SVG", "TEXT", "EPS", "PS"})
    EXPECT_EQ(gw::imaging::decodeWithMagick(mvg, coder).errorNumber(), gw::err::NoCodec) << coder;
}
