// The script options of the built program, run as a script runs them: no
// display, nothing but the command line; also with files that once ended
// the program (a damaged TIFF, a picture wider than a library's limit, one
// that needs more memory than a file may take) and stopped by a signal.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <zlib.h>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"

namespace gw {
namespace {

struct Exit {
  int code = -1;
  QString out;
  QString err;
};

void startProgram(QProcess& process, const QStringList& arguments, const QProcessEnvironment& extra = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(environment);
  process.start(GLYPHWORK_BINARY_DIR "/glyphwork", arguments);
}

// Code -1 when the program did not end by itself (a crash or an abort).
Exit runProgram(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
  QProcess process;
  startProgram(process, arguments, extra);
  Exit result;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return result;
  result.code = process.exitCode();
  result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  result.err = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

TEST(ExecutableCommandLine, RunsTheOptionsWithoutADisplay) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  QString why;
  const QString library = test::buildLibrary(folder.path(),
                                             {{"1", test::iconFile({test::iconDib(test::solidIcon(Qt::red), 24)})},
                                              {"ICONS", test::iconFile({test::iconDib(test::solidIcon(Qt::blue), 4)})}},
                                             test::Machine::X64, &why);
  ASSERT_FALSE(library.isEmpty()) << why.toStdString();

  EXPECT_EQ(runProgram({"--count-icons", library}).out, "2\n");
  const Exit extracted = runProgram({"--extract-all-icons", library, folder.filePath("app")});
  EXPECT_EQ(extracted.code, 0) << extracted.err.toStdString();
  EXPECT_EQ(QFileInfo(folder.filePath("app0.ico")).size(), 3262) << "24 bits without a display";
  EXPECT_EQ(QFileInfo(folder.filePath("app1.ico")).size(), 3262);
  EXPECT_EQ(runProgram({"--info", folder.filePath("app0.ico")}).out, "(32x32x16,777,216) 3,262 bytes\n");
  EXPECT_EQ(runProgram({"--info", folder.filePath("missing.ico")}).code, 1);
  EXPECT_EQ(runProgram({"--extract-icon", library}).code, 2);
  EXPECT_EQ(runProgram({"--help"}).code, 0);
}

// A grey PNG of one bit a pixel, all black: a few kilobytes however large.
QByteArray blackPng(quint32 width, quint32 height) {
  const auto chunk = [](const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    out += type + data;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(crc32(0, reinterpret_cast<const Bytef*>(type.constData()), 4),
                               reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))),
                 crc.data());
    return out + crc;
  };
  QByteArray header(13, '\0');
  qToBigEndian(width, header.data());
  qToBigEndian(height, header.data() + 4);
  header[8] = 1;  // bit depth; colour type 0 (grey), no interlace
  const QByteArray row = QByteArray(1 + int((width + 7) / 8), '\0');
  QByteArray rows;
  rows.reserve(qsizetype(row.size()) * height);
  for (quint32 y = 0; y < height; ++y) rows += row;
  const QByteArray zlibStream = qCompress(rows, 9).mid(4);  // without Qt's length prefix
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlibStream) + chunk("IEND", {});
}

struct HostileConversion {
  const char* name;
  const char* source;  // a fixture, or "16000x16000.png" made here
  const char* target;
  QStringList options;
  int code;
  const char* message;  // in the error output when the code is 1
};

void PrintTo(const HostileConversion& conversion, std::ostream* out) { *out << conversion.name; }

class HostileConversions : public testing::TestWithParam<HostileConversion> {};

TEST_P(HostileConversions, EndWithTheirOwnMessageAndNoHalfTarget) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  const HostileConversion& c = GetParam();
  QTemporaryDir folder;
  QString source = test::fixturePath(QString::fromLatin1(c.source));
  if (QLatin1String(c.source) == QLatin1String("16000x16000.png"))
    source = test::writeFile(folder.filePath("huge.png"), blackPng(16000, 16000));
  const QString target = folder.filePath(QString::fromLatin1(c.target));
  const Exit result = runProgram(QStringList{"--convert", source, target} + c.options);
  ASSERT_EQ(result.code, c.code) << result.err.toStdString();
  if (c.code == 0) {
    EXPECT_GT(QFileInfo(target).size(), 0);
    return;
  }
  EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QFileInfo(source).path() == folder.path() ? QStringList{QFileInfo(source).fileName()} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Script, HostileConversions,
    testing::Values(
        HostileConversion{"DamagedTiffToBitmap", "damaged.tif", "out.bmp", {}, 0, ""},
        HostileConversion{"DamagedTiffToTiff", "damaged.tif", "out.tif", {}, 0, ""},
        // Palette PNGs are written by libspng, which has no width limit;
        // CALS goes through Magick++, whose policy allows 16,384 pixels.
        HostileConversion{"WidePngAt1Bit", "wide-16385x1.png", "out.png", {"--bits", "1"}, 0, ""},
        HostileConversion{"WidePngAt4Bits", "wide-16385x1.png", "out.png", {"--bits", "4"}, 0, ""},
        HostileConversion{"WidePngAt8Bits", "wide-16385x1.png", "out.png", {"--bits", "8"}, 0, ""},
        HostileConversion{"WidePngAsCals", "wide-16385x1.png", "out.cal", {}, 1, "too large for this format"},
        HostileConversion{"WidePngAt24Bits", "wide-16385x1.png", "out.png", {"--bits", "24"}, 0, ""},
        HostileConversion{
            "HugePngToTarga", "16000x16000.png", "out.tga", {}, 1, "more than the 1024 MB one file may take"}),
    [](const testing::TestParamInfo<HostileConversion>& info) { return info.param.name; });

TEST(ExecutableCommandLine, DescribesADamagedTiffWithoutEnding) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  const Exit info = runProgram({"--info", test::fixturePath("damaged.tif")});
  EXPECT_EQ(info.code, 0) << info.err.toStdString();
  EXPECT_TRUE(info.out.endsWith(" 350 bytes\n")) << info.out.toStdString();
}

// SIGTERM in the middle of a long extraction: the icon in hand is finished,
// the run ends with 128 + 15, and every file in the folder is a whole icon.
TEST(ExecutableCommandLine, TerminatedExtractionLeavesOnlyWholeIcons) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QByteArray icon = test::iconFile({test::iconDib(test::solidIcon(Qt::green), 24)});
  QList<test::ResourceIcon> groups;
  for (int i = 1; i <= 4000; ++i) groups.append({QString::number(i), icon});
  QString why;
  const QString library = test::buildLibrary(folder.filePath("lib"), groups, test::Machine::X64, &why);
  ASSERT_FALSE(library.isEmpty()) << why.toStdString();
  const QString out = folder.filePath("out");
  ASSERT_TRUE(QDir().mkpath(out));

  QProcess process;
  startProgram(process, {"--extract-all-icons", library, out + "/x"});
  QByteArray printed;
  while (!printed.contains("wrote ") && process.waitForReadyRead(30000)) printed += process.readAllStandardOutput();
  ASSERT_TRUE(printed.contains("wrote ")) << "the extraction did not start";
  process.terminate();
  ASSERT_TRUE(process.waitForFinished(60000));
  printed += process.readAllStandardOutput();
  const QString err = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 128 + 15) << err.toStdString();
  EXPECT_TRUE(err.contains("stopped by SIGTERM")) << err.toStdString();

  const QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
  ASSERT_GT(files.size(), 0);
  ASSERT_LT(files.size(), 4000) << "the signal came after the end";
  EXPECT_EQ(qsizetype(printed.count("wrote ")), files.size());
  const qint64 whole = QFileInfo(out + "/x0.ico").size();
  for (const QString& file : files) {
    EXPECT_TRUE(file.startsWith('x') && file.endsWith(".ico")) << file.toStdString();
    EXPECT_EQ(QFileInfo(out + '/' + file).size(), whole) << file.toStdString();
  }
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

TEST(ExecutableCommandLine, MakesIconSetsAndExtractsWholeGroups) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString source = folder.filePath("picture.png");
  ASSERT_TRUE(test::solidIcon(Qt::red, 80).save(source));

  const Exit made = runProgram({"--make-icon", source, folder.filePath("all.ico"), "--sizes", "48,16,256"});
  EXPECT_EQ(made.code, 0) << made.err.toStdString();
  EXPECT_EQ(made.out, folder.filePath("all.ico") + "\n");
  QProcess icotool;
  icotool.start("icotool", {"-l", folder.filePath("all.ico")});
  ASSERT_TRUE(icotool.waitForFinished(60000));
  EXPECT_EQ(QString::fromLocal8Bit(icotool.readAllStandardOutput()),
            "--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0\n"
            "--icon --index=2 --width=48 --height=48 --bit-depth=32 --palette-size=0\n"
            "--icon --index=3 --width=256 --height=256 --bit-depth=32 --palette-size=0\n");
  // From an icon file the largest picture is the source, not its 32 x 32 one.
  EXPECT_EQ(
      runProgram({"--make-icon", folder.filePath("all.ico"), folder.filePath("again.ico"), "--sizes", "256"}).code, 0);
  QImageReader made256(folder.filePath("all.ico"), "ico");
  ASSERT_TRUE(made256.jumpToImage(2));
  EXPECT_EQ(QImage(folder.filePath("again.ico"), "ico").convertToFormat(QImage::Format_ARGB32),
            made256.read().convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(runProgram({"--make-icon", source, folder.filePath("all.icns")}).code, 0);
  EXPECT_TRUE(test::readFile(folder.filePath("all.icns")).startsWith("icns"));

  // Into a library and out again, whole.
  QString why;
  const QString library = test::buildLibrary(folder.path(), {{"APP", test::readFile(folder.filePath("all.ico"))}},
                                             test::Machine::X86, &why);
  ASSERT_FALSE(library.isEmpty()) << why.toStdString();
  const Exit extracted = runProgram({"--extract-icon-group", library, "0", folder.filePath("back.ico")});
  EXPECT_EQ(extracted.code, 0) << extracted.err.toStdString();
  EXPECT_EQ(test::readFile(folder.filePath("back.ico")), test::readFile(folder.filePath("all.ico")));

  struct Refused {
    QStringList arguments;
    int code;
  };
  const Refused refused[] = {
      {{"--make-icon", source, folder.filePath("x.ico"), "--sizes", "16,17"}, 2},
      {{"--make-icon", source}, 2},
      {{"--make-icon", folder.filePath("missing.png"), folder.filePath("x.ico")}, 1},
      {{"--make-icon", library, folder.filePath("x.ico")}, 1},
      {{"--extract-icon-group", library, "1", folder.filePath("x.ico")}, 1},
      {{"--extract-icon-group", library, "-1", folder.filePath("x.ico")}, 2},
      {{"--extract-icon-group", source, "0", folder.filePath("x.ico")}, 1},
  };
  for (const Refused& r : refused) {
    const Exit run = runProgram(r.arguments);
    EXPECT_EQ(run.code, r.code) << r.arguments.join(' ').toStdString();
    EXPECT_FALSE(run.err.isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("x.ico")));
  const Exit help = runProgram({"--help"});
  EXPECT_TRUE(help.out.contains("--make-icon SRC OUT.ico [--sizes 16,32,48,256]"));
  EXPECT_TRUE(help.out.contains("--extract-icon-group FILE INDEX OUT.ico"));
}

// The script options start without the libraries they do not use: the
// dynamic loader's own list of the files it opened (LD_DEBUG=files) names
// no widget, printing, scanner or Magick++ library, nor the window module.
// Counting icons and describing an icon file load no Qt library and no
// module at all: the executable answers them itself.
TEST(ExecutableCommandLine, OptionsLoadNoWindowPrintingScannerOrMagickLibraries) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString library = test::buildLibrary(
      folder.path(), {{"1", test::iconFile({test::iconDib(test::solidIcon(Qt::red), 24)})}}, test::Machine::X64);
  ASSERT_FALSE(library.isEmpty());
  const QString icon = folder.filePath("one.ico");
  ASSERT_EQ(runProgram({"--extract-icon", library, "0", icon}).code, 0);

  QProcessEnvironment loaderTrace;
  loaderTrace.insert("LD_DEBUG", "files");
  const QStringList heavy{"libQt6Widgets", "libQt6PrintSupport", "libsane",
                          "libMagick",     "glyphwork-window",   "glyphwork-magick"};
  const QStringList light = heavy + QStringList{"libQt6", "glyphwork-"};
  const struct {
    QStringList call;
    QStringList unwanted;
  } cases[]{{{"--info", icon}, light}, {{"--count-icons", library}, light}, {{"--help"}, heavy}};
  for (const auto& c : cases) {
    const Exit run = runProgram(c.call, loaderTrace);
    EXPECT_EQ(run.code, 0) << c.call.join(' ').toStdString();
    ASSERT_TRUE(run.err.contains("file=")) << "no loader trace";
    for (const QString& unwanted : c.unwanted)
      EXPECT_FALSE(run.err.contains(unwanted)) << c.call.join(' ').toStdString() << " loads " << unwanted.toStdString();
  }
}

// A 120 x 60 PNG, left half red and right half blue, whose eXIf chunk asks
// for it to be shown turned clockwise (orientation 6).
QByteArray turnedPhotoPng() {
  QImage picture(120, 60, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "png");
  // TIFF structure: one directory of one entry, Orientation (SHORT) = 6.
  const QByteArray exif("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const QByteArray typed = "eXIf" + exif;
  QByteArray chunk(4, '\0');
  qToBigEndian<quint32>(quint32(exif.size()), chunk.data());
  chunk += typed;
  QByteArray crc(4, '\0');
  qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
                        crc.data());
  constexpr int kAfterHeader = 8 + 25;  // signature, then the IHDR chunk
  return png.insert(kAfterHeader, chunk + crc);
}

// A photo is converted, described and made into icons upright, as its
// orientation tag asks.
TEST(ExecutableCommandLine, TurnedPhotosAreConvertedAndMadeIntoIconsUpright) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString source = test::writeFile(folder.filePath("turned.png"), turnedPhotoPng());

  const Exit info = runProgram({"--info", source});
  EXPECT_TRUE(info.out.startsWith("(60x120x")) << info.out.toStdString();
  const Exit converted = runProgram({"--convert", source, folder.filePath("upright.bmp")});
  ASSERT_EQ(converted.code, 0) << converted.err.toStdString();
  const QImage bitmap(folder.filePath("upright.bmp"));
  ASSERT_EQ(bitmap.size(), QSize(60, 120));
  EXPECT_EQ(bitmap.pixel(30, 10), qRgb(255, 0, 0));
  EXPECT_EQ(bitmap.pixel(30, 110), qRgb(0, 0, 255));

  const Exit made = runProgram({"--make-icon", source, folder.filePath("upright.ico"), "--sizes", "32"});
  ASSERT_EQ(made.code, 0) << made.err.toStdString();
  const QImage icon = QImage(folder.filePath("upright.ico"), "ico").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_GT(qRed(icon.pixel(16, 4)), 200);
  EXPECT_GT(qBlue(icon.pixel(16, 28)), 200);
}

}  // namespace
}  // namespace gw
