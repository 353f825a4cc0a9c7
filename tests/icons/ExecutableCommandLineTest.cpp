// The script options of the built program, run as a script runs them: no
// display, nothing but the command line; also with files that once ended
// the program (a damaged TIFF, a picture wider than a library's limit, one
// that needs more memory than a file may take) and stopped by a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <thread>
#include <zlib.h>

#include "FaultInjection.h"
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

// A display named in the environment that cannot be reached (a session
// that has ended, a remote login) costs an option that writes at the
// display's depth that depth, not the run: it writes as without a display.
TEST(ExecutableCommandLine, AnUnreachableDisplayWritesAsWithoutOne) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  int unused = 917;
  while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) ++unused;
  QTemporaryDir folder;
  const QString source = folder.filePath("red.png");
  ASSERT_TRUE(test::solidIcon(Qt::red).save(source));
  ASSERT_EQ(runProgram({"--convert", source, folder.filePath("alone.ico")}).code, 0);

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("DISPLAY", QStringLiteral(":%1").arg(unused));
  process.setProcessEnvironment(environment);
  process.start(GLYPHWORK_BINARY_DIR "/glyphwork", {"--convert", source, folder.filePath("unreachable.ico")});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  EXPECT_EQ(test::readFile(folder.filePath("unreachable.ico")), test::readFile(folder.filePath("alone.ico")));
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

// A decoder that aborts on the source (libpng, by an injected fault) costs
// the option that file: a message and the failure exit code; the program
// itself ends normally, without a core, and writes no target.
struct AbortingDecode {
  const char* name;
  QStringList arguments;  // SRC: the aborting picture, DST: the target
  int code;
  const char* message;  // on standard error; empty: the output is checked instead
  const char* output;
  bool iconSource = false;  // SRC is an icon file whose image is a PNG
};

void PrintTo(const AbortingDecode& option, std::ostream* out) { *out << option.name; }

class AbortingDecodes : public testing::TestWithParam<AbortingDecode> {};

TEST_P(AbortingDecodes, EndTheOptionWithAMessage) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const bool icon = GetParam().iconSource;
  const QString source = icon ? test::writeIconThatAborts(folder.path()) : test::writePngThatAborts(folder.path());
  ASSERT_FALSE(source.isEmpty());
  const QString target = folder.filePath(QStringLiteral("target.ico"));
  QStringList arguments = GetParam().arguments;
  // Whole arguments only: a temporary folder's random name may hold "DST".
  for (QString& argument : arguments) {
    if (argument == QLatin1String("SRC")) argument = source;
    if (argument == QLatin1String("DST")) argument = target;
  }
  Exit exit;
  {
    const test::InjectedPngAbort fault(icon ? test::kIconAbortMarker : test::kPngAbortMarker);
    exit = runProgram(arguments);
  }
  EXPECT_EQ(exit.code, GetParam().code) << exit.err.toStdString();
  EXPECT_TRUE(exit.err.contains(QLatin1String(GetParam().message))) << exit.err.toStdString();
  EXPECT_TRUE(exit.out.contains(QLatin1String(GetParam().output))) << exit.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("core*")}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Options, AbortingDecodes,
    testing::Values(
        AbortingDecode{"MakeIcon", {"--make-icon", "SRC", "DST"}, 1, "its reader stopped (Aborted)", ""},
        AbortingDecode{"Convert", {"--convert", "SRC", "DST"}, 1, "its reader stopped (Aborted)", ""},
        // The line comes from the file's header, which libpng does not read.
        AbortingDecode{"Info", {"--info", "SRC"}, 0, "", "(40x30x16,777,216) 120 bytes"},
        // The icon reader's PNG images are decoded by libpng too.
        AbortingDecode{
            "MakeIconFromAnIcon", {"--make-icon", "SRC", "DST"}, 1, "its reader stopped (Aborted)", "", true},
        AbortingDecode{"ConvertAnIcon", {"--convert", "SRC", "DST"}, 1, "its reader stopped (Aborted)", "", true}),
    [](const testing::TestParamInfo<AbortingDecode>& info) { return info.param.name; });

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

// A named pipe given as the icon source is refused at once, as every file
// from outside that is not a regular file: opening it would wait for a
// writer for ever.
TEST(ExecutableCommandLine, MakeIconFromANamedPipeEndsAtOnceWithAClearError) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString pipe = folder.filePath("x.ico");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  QProcess process;
  startProgram(process, {"--make-icon", pipe, folder.filePath("out.ico")});
  if (!process.waitForFinished(20000)) {
    // Let a reader stuck on the pipe go before failing.
    ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
    process.kill();
    process.waitForFinished(5000);
    FAIL() << "--make-icon waited on the pipe";
  }
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
            "glyphwork: " + pipe + ": Path/File access error (error 75)\n");
  EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("out.ico")));
}

// Only an icon file or an Apple icon is made; any other name, also one
// without an extension, is refused before anything is read or written.
TEST(ExecutableCommandLine, MakeIconRefusesATargetThatIsNoIconFile) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString source = folder.filePath("picture.png");
  ASSERT_TRUE(test::solidIcon(Qt::red, 48).save(source));
  const struct {
    const char* target;
    int code;
  } cases[] = {{"out.png", 2},  {"out", 2},    {"out.ico.png", 2}, {"out.icon", 2},
               {"out.ico.", 2}, {"UP.ICO", 0}, {"up.Icns", 0}};
  for (const auto& c : cases) {
    const QString target = folder.filePath(c.target);
    const Exit run = runProgram({"--make-icon", source, target, "--sizes", "16,32"});
    EXPECT_EQ(run.code, c.code) << c.target;
    EXPECT_EQ(QFileInfo::exists(target), c.code == 0) << c.target;
    if (c.code != 0)
      EXPECT_TRUE(
          run.err.startsWith("glyphwork: the target of --make-icon must end in .ico or .icns: " + target + "\n"))
          << run.err.toStdString();
  }
  // The refusal comes first, before the source is looked at.
  EXPECT_EQ(runProgram({"--make-icon", folder.filePath("missing.png"), folder.filePath("out.bmp")}).code, 2);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // the source and two icons
}

// One list in one layout, --help and --version last, the notes after it.
TEST(ExecutableCommandLine, HelpListsEveryOptionInOneLayout) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  const Exit help = runProgram({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.toStdString(),
            "Usage:\n"
            "  glyphwork [FILE]                 open the program (FILE: an image for the icon editor)\n"
            "  glyphwork --info FILE            print the one-line description of an image file\n"
            "  glyphwork --count-icons FILE     print the number of icons in a program or library\n"
            "  glyphwork --extract-icon FILE INDEX OUT [--depth 4|8|16|24]\n"
            "                                   write icon INDEX (from 0) of FILE as the icon file OUT\n"
            "  glyphwork --extract-all-icons FILE PREFIX [--depth 4|8|16|24] [--force] [--max N]\n"
            "                                   write every icon of FILE as PREFIX0.ico, PREFIX1.ico, ...;\n"
            "                                   existing files are kept unless --force is given; --max N\n"
            "                                   takes the first N icons only. SIGINT or SIGTERM stops after\n"
            "                                   the icon in hand: every file written is complete\n"
            "  glyphwork --make-icon SRC OUT.ico [--sizes 16,32,48,256]\n"
            "                                   write an icon file holding the picture SRC at every size given\n"
            "                                   (16, 20, 24, 32, 40, 48, 64, 96, 128, 256; default\n"
            "                                   16,24,32,48,64,128,256): 32-bit with alpha, 256 as PNG;\n"
            "                                   OUT.icns writes an Apple icon of the sizes it holds; any\n"
            "                                   other target is refused\n"
            "  glyphwork --extract-icon-group FILE INDEX OUT.ico\n"
            "                                   write icon group INDEX (from 0) of the program or library FILE\n"
            "                                   as the icon file OUT, every image as stored\n"
            "  glyphwork --convert SRC DST [--entry N] [--bits B] [--flavor K] [--quality Q]\n"
            "                                   convert the image SRC into DST as \"Convert image\" does;\n"
            "                                   N: the entry of the \"File Save Options\" format list (0 to 28;\n"
            "                                   default: by DST's extension); B: bits per pixel; K: flavor\n"
            "                                   position from 0; Q: quality factor (defaults: the dialog's)\n"
            "  glyphwork --help                 print this text\n"
            "  glyphwork --version              print the program's name and version\n"
            "\n"
            "Without --depth, icons are extracted at the display's depth when there is one, 24 otherwise.\n");
  const Exit wrong = runProgram({"--help", "me"});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_TRUE(wrong.err.endsWith(help.out));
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

// Another process rewrites the library in place while the program reads it:
// the file shrinks to a few bytes and grows back, again and again. No run
// dies of a signal (a mapped file that shrinks kills its reader with
// SIGBUS); each gives the answer for the bytes it read or a clear error.
TEST(ExecutableCommandLine, AProgramRewrittenWhileItIsReadGivesAnAnswerOrAClearError) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  QList<test::ResourceIcon> groups;
  for (int i = 0; i < 12; ++i)
    groups.append(
        {QString::number(i + 1), test::iconFile({test::iconDib(test::solidIcon(QColor(i * 20, 0, 0), 128), 32)})});
  const QString built = test::buildLibrary(folder.path(), groups, test::Machine::X64);
  ASSERT_FALSE(built.isEmpty());
  QFile original(built);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray whole = original.readAll();
  original.close();
  const QString library = folder.filePath("rewritten.dll");
  ASSERT_FALSE(test::writeFile(library, whole).isEmpty());

  std::atomic<bool> stop{false};
  std::thread rewriter([&] {
    const int fd = ::open(QFile::encodeName(library).constData(), O_WRONLY);
    while (fd >= 0 && !stop) {
      (void)::ftruncate(fd, 16);
      (void)::pwrite(fd, whole.constData(), size_t(whole.size()), 0);
    }
    if (fd >= 0) ::close(fd);
  });
  int answered = 0, refused = 0, crashed = 0;
  for (int run = 0; run < 60; ++run) {
    const Exit counted = runProgram({"--count-icons", library});
    const Exit extracted = runProgram({"--extract-icon-group", library, "3", folder.filePath("group.ico")});
    for (const Exit& exit : {counted, extracted}) {
      if (exit.code < 0)
        ++crashed;
      else if (exit.code == 0)
        ++answered;
      else if (exit.err.startsWith("glyphwork: "))
        ++refused;
      else
        ADD_FAILURE() << "exit " << exit.code << " without a message: " << exit.err.toStdString();
    }
    EXPECT_TRUE(counted.code != 0 || counted.out == "12\n" || counted.out == "0\n") << counted.out.toStdString();
  }
  stop = true;
  rewriter.join();
  EXPECT_EQ(crashed, 0) << "runs ended by a signal; " << answered << " answered, " << refused << " refused";
}

// An installer larger than the memory budget: a library with 3 GiB of
// appended data. Its icons are counted and extracted from its image alone.
TEST(ExecutableCommandLine, AProgramLargerThanTheMemoryBudgetIsReadToTheEndOfItsImage) {
  if (!QFileInfo(GLYPHWORK_BINARY_DIR "/glyphwork").isExecutable()) GTEST_SKIP() << "the program is not built";
  QTemporaryDir folder;
  const QString library = test::buildLibrary(folder.path(),
                                             {{"1", test::iconFile({test::iconDib(test::solidIcon(Qt::red), 24)})},
                                              {"2", test::iconFile({test::iconDib(test::solidIcon(Qt::blue), 4)})}},
                                             test::Machine::X64);
  ASSERT_FALSE(library.isEmpty());
  QFile file(library);
  ASSERT_TRUE(file.resize(qint64(3) << 30));
  EXPECT_EQ(runProgram({"--count-icons", library}).out, "2\n");
  const Exit extracted = runProgram({"--extract-icon-group", library, "1", folder.filePath("group.ico")});
  EXPECT_EQ(extracted.code, 0) << extracted.err.toStdString();
  EXPECT_TRUE(QFileInfo(folder.filePath("group.ico")).size() > 0);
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
