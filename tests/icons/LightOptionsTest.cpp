// The options the executable answers before it loads Qt (--info on an icon
// file, --count-icons) print, byte for byte, what the options module prints
// for the same call, with the same exit code: the executable is run on each
// file and its answer compared with the module's own, run here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"
#include "icons/IconCommandLine.h"

namespace gw {
namespace {

// The code of -1 means that no exit code was had: runExecutable leaves it so when the program does
// not finish or crashes, and runHere sets it when the module returns no code for the call.
struct Answer {
  int code = -1;
  QString out;
  QString err;
};

// A non-empty loaderDebug becomes LD_DEBUG, which makes the dynamic loader of glibc report its
// work on standard error. The err of such an answer then holds the loader's lines as well as the
// program's own, so it can be searched but not compared.
Answer runExecutable(const QStringList& arguments, const QString& loaderDebug = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!loaderDebug.isEmpty()) environment.insert("LD_DEBUG", loaderDebug);
  // The child inherits the rest of the environment but not the variables that name a screen, so
  // these options have to answer without a display.
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  process.setProcessEnvironment(environment);
  process.start(GLYPHWORK_BINARY_DIR "/glyphwork", arguments);
  Answer answer;
  // A program that cannot start, runs longer than 60 seconds or dies from a signal gives the
  // untouched Answer, with code -1 and empty texts.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return answer;
  answer.code = process.exitCode();
  answer.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  answer.err = QString::fromLocal8Bit(process.readAllStandardError());
  return answer;
}

// Runs the options module in this process. The name put before the arguments takes the place that
// argv[0] has in the executable, so both sides parse the same list.
Answer runHere(const QStringList& arguments) {
  Answer answer;
  QTextStream out(&answer.out);
  QTextStream err(&answer.err);
  answer.code = runIconCommandLine(QStringList{"glyphwork"} + arguments, out, err).value_or(-1);
  // The streams write into the strings of answer, so they are flushed before it is returned.
  out.flush();
  err.flush();
  return answer;
}

// Icon header bytes: the first image's size, then the bit counts the
// description reads at 36, 52 and 116, and the sizes of the second and
// third image at 22 and 38.
QByteArray header(int size, int w0, int b1, int b6 = 0, int w1 = 0, int w2 = 0) {
  // The buffer holds at least 118 bytes, so that the 16-bit write at 116 fits whatever the size;
  // the cut comes last. With size 37 the bit count at 36 keeps its low byte and loses its high
  // one.
  QByteArray bytes(qMax(size, 118), '\0');
  // Width and height are one byte each and get the same value. An icon file has a 6-byte header
  // and 16-byte entries, which puts the later sizes at 6 + 16 = 22 and 6 + 32 = 38.
  bytes[6] = char(w0);
  bytes[7] = char(w0);
  bytes[22] = char(w1);
  bytes[23] = char(w1);
  bytes[38] = char(w2);
  bytes[39] = char(w2);
  // The bit count lies 14 bytes into an image's information header: 6 + 16 + 14 = 36 after one
  // directory entry, 6 + 6 * 16 + 14 = 116 after six. The cast stores -2 as 0xfffe, which the
  // negative case relies on.
  test::put16(bytes, 36, quint16(b1));
  test::put16(bytes, 116, quint16(b6));
  return bytes.left(size);
}

QByteArray realIcon() { return test::iconFile({test::iconDib(test::solidIcon(Qt::red), 24)}); }

enum class Kind { File, Folder, Missing, Library };

// The bytes come from a function, so they are made only when the test runs. It is used for
// Kind::File alone, and a case that leaves it out writes a file of zero length.
struct LightCase {
  const char* name;
  const char* option;
  QString fileName;
  Kind kind = Kind::File;
  std::function<QByteArray()> bytes = [] { return QByteArray(); };
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const LightCase& c, std::ostream* out) { *out << c.name; }

class LightOptions : public testing::TestWithParam<LightCase> {};

TEST_P(LightOptions, AnswerAsTheOptionsModuleDoes) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  const LightCase& c = GetParam();
  QTemporaryDir folder;
  // Both runs get this same path, so a message that quotes it reads the same on both sides.
  const QString path = folder.filePath(c.fileName);
  switch (c.kind) {
    case Kind::File: {
      // The braces matter: the QFile is closed at their end, which writes out its buffer before
      // either side reads the file.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes());
      break;
    }
    case Kind::Folder: ASSERT_TRUE(QDir(folder.path()).mkdir(c.fileName)); break;
    case Kind::Missing: break;
    case Kind::Library: {
      QString why;
      // One numbered and one named group. An empty result means that the library could not be
      // built, and the test is then skipped with the reason.
      const QString built =
          test::buildLibrary(folder.path(), {{"1", realIcon()}, {"ICONS", realIcon()}}, test::Machine::X64, &why);
      if (built.isEmpty()) GTEST_SKIP() << why.toStdString();
      // The library is built under a name the case does not choose, so it is moved to the path
      // that is passed to both runs.
      ASSERT_TRUE(QFile::rename(built, path));
      break;
    }
  }
  const QStringList call{c.option, path};
  const Answer expected = runHere(call);
  const Answer answer = runExecutable(call);
  EXPECT_EQ(answer.code, expected.code);
  EXPECT_EQ(answer.out.toStdString(), expected.out.toStdString());
  EXPECT_EQ(answer.err.toStdString(), expected.err.toStdString());
}

// The header cases pair a file size with the few bytes that are set, all others being zero. In the
// truncated program the 0xff bytes cover offset 0x3c, so the header offset reads as 0xffffffff,
// far past the 82 bytes of the file.
INSTANTIATE_TEST_SUITE_P(
    IconFilesAndPrograms, LightOptions,
    testing::Values(
        LightCase{"InfoOnAnIcon", "--info", "app.ico", Kind::File, realIcon},
        LightCase{"InfoInUpperCase", "--info", "APP.ICO", Kind::File, realIcon},
        LightCase{"InfoWithoutADot", "--info", "appico", Kind::File, realIcon},
        LightCase{"InfoOnAFileNamedIco", "--info", "ico", Kind::File, realIcon},
        LightCase{"InfoOnANameBeyondAscii", "--info", QString::fromUtf8("caf\xc3\xa9.ico"), Kind::File, realIcon},
        LightCase{"InfoOnThreeImages", "--info", "three.ico", Kind::File, [] { return header(300, 16, 0, 8, 32, 48); }},
        LightCase{"InfoOnAMillionBytes", "--info", "large.ico", Kind::File, [] { return header(1234567, 32, 4); }},
        LightCase{"InfoOnANegativeBitCount", "--info", "negative.ico", Kind::File, [] { return header(118, 32, -2); }},
        LightCase{"InfoOnAnOverflowingBitCount", "--info", "overflow.ico", Kind::File,
                  [] { return header(766, 32, 1024); }},
        LightCase{"InfoOnAShortHeader", "--info", "short.ico", Kind::File, [] { return header(37, 32, 16); }},
        LightCase{"InfoOnAnUnrecognizedHeader", "--info", "text.ico", Kind::File, [] { return QByteArray("hello"); }},
        LightCase{"InfoOnAnEmptyFile", "--info", "empty.ico"},
        LightCase{"InfoOnAFolder", "--info", "folder.ico", Kind::Folder},
        LightCase{"InfoOnAMissingFile", "--info", "missing.ico", Kind::Missing},
        LightCase{"CountInALibrary", "--count-icons", "icons.dll", Kind::Library},
        LightCase{"CountInAnIcon", "--count-icons", "app.ico", Kind::File, realIcon},
        LightCase{"CountInATruncatedProgram", "--count-icons", "cut.exe", Kind::File,
                  [] { return QByteArray("MZ") + QByteArray(80, '\xff'); }},
        LightCase{"CountInAnEmptyFile", "--count-icons", "empty.dll"},
        LightCase{"CountInAFolder", "--count-icons", "folder.dll", Kind::Folder},
        LightCase{"CountInAMissingFile", "--count-icons", "missing.dll", Kind::Missing}),
    [](const testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

// Pictures of each common format and depth, made here: the executable's
// answer from the header is the album's line, byte for byte, as the
// imaging component and the one formatter give it; the formats read from a
// header are answered without loading Qt, the others (TIFF) fall through.
struct PictureCase {
  const char* name;
  const char* fileName;
  const char* format;
  QImage::Format pixels;
  const char* colours = nullptr;  // the colour count the line gives, where it is certain
  // Passed to QImage::save, where -1 takes the default of the format.
  int quality = -1;
  // True when the executable has to answer without loading a Qt library.
  bool fromHeader = true;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class LightPictureInfo : public testing::TestWithParam<PictureCase> {};

// The width of 67 is no multiple of 4 or 8, so bitmap rows need padding: 201 bytes of 24-bit
// pixels fill 204. No channel overflows, the largest being (66 + 40) * 2 = 212, and alpha runs
// from 128 to 168, so no pixel is opaque or fully clear.
QImage gradient(QImage::Format format) {
  QImage image(67, 41, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x * 3, y * 5, (x + y) * 2, 128 + y));
  // ThresholdDither takes the closest colour for each pixel instead of spreading the error over
  // its neighbours.
  if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
    return image.convertToFormat(format, Qt::ThresholdDither);
  return image.convertToFormat(format);
}

TEST_P(LightPictureInfo, IsTheAlbumsLineByteForByte) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  const PictureCase& c = GetParam();
  QTemporaryDir folder;
  const QString path = folder.filePath(c.fileName);
  if (QByteArray(c.format) == "gif") {
    // Qt writes no GIF: ImageMagick does, from a PNG.
    const QString png = folder.filePath("source.png");
    ASSERT_TRUE(gradient(c.pixels).save(png, "png"));
    if (QProcess::execute("convert", {png, path}) != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
  } else {
    // The format is given explicitly because the name need not tell it: icon.bin is written as an
    // icon.
    ASSERT_TRUE(gradient(c.pixels).save(path, c.format, c.quality)) << c.format;
  }
  const QStringList call{"--info", path};
  const Answer expected = runHere(call);
  // The module's own answer is checked first, so that two equal failures cannot pass as agreement.
  ASSERT_EQ(expected.code, 0) << expected.err.toStdString();
  ASSERT_TRUE(expected.out.startsWith("(67x41x")) << expected.out.toStdString();
  if (c.colours)
    EXPECT_TRUE(expected.out.startsWith(QStringLiteral("(67x41x%1) ").arg(c.colours))) << expected.out.toStdString();
  // With LD_DEBUG set to files, the loader names each library it loads on standard error. That is
  // why err is searched for libQt6 below and not compared with the expected one.
  const Answer answer = runExecutable(call, "files");
  EXPECT_EQ(answer.code, 0);
  EXPECT_EQ(answer.out.toStdString(), expected.out.toStdString());
  // This holds in both directions: a header format must not load Qt, and the TIFF case must.
  EXPECT_EQ(!answer.err.contains("libQt6"), c.fromHeader) << "loads Qt: " << answer.err.contains("libQt6");
}

// The certain colour counts are powers of two by depth: 8 bits give 256, 16 give 65,536, 24 give
// 16,777,216, and four channels of 16 bits give 2 to the 64th. The WebP qualities choose the
// coding, since Qt writes lossless WebP at 100.
INSTANTIATE_TEST_SUITE_P(
    CommonFormats, LightPictureInfo,
    testing::Values(PictureCase{"PngGrey", "grey.png", "png", QImage::Format_Grayscale8, "256"},
                    PictureCase{"PngGrey16", "grey16.png", "png", QImage::Format_Grayscale16, "65,536"},
                    PictureCase{"PngRgb", "rgb.png", "png", QImage::Format_RGB32, "16,777,216"},
                    PictureCase{"PngRgba", "rgba.png", "png", QImage::Format_ARGB32, "4,294,967,296"},
                    PictureCase{"PngRgba64", "rgba64.png", "png", QImage::Format_RGBA64, "18,446,744,073,709,551,616"},
                    PictureCase{"PngPalette", "palette.png", "png", QImage::Format_Indexed8},
                    PictureCase{"JpegColour", "colour.jpg", "jpeg", QImage::Format_RGB32, "16,777,216"},
                    PictureCase{"JpegGrey", "grey.jpg", "jpeg", QImage::Format_Grayscale8, "256"},
                    PictureCase{"GifPalette", "palette.gif", "gif", QImage::Format_ARGB32},
                    PictureCase{"Bmp24", "rgb.bmp", "bmp", QImage::Format_RGB32, "16,777,216"},
                    PictureCase{"BmpPalette", "palette.bmp", "bmp", QImage::Format_Indexed8},
                    PictureCase{"BmpMono", "mono.bmp", "bmp", QImage::Format_Mono, "2"},
                    PictureCase{"WebpLossy", "lossy.webp", "webp", QImage::Format_RGB32, nullptr, 75},
                    PictureCase{"WebpLossless", "lossless.webp", "webp", QImage::Format_ARGB32, nullptr, 100},
                    PictureCase{"IcoNamedOtherwise", "icon.bin", "ico", QImage::Format_ARGB32},
                    PictureCase{"TiffFallsThrough", "rgb.tif", "tiff", QImage::Format_RGB32, nullptr, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gw
