// The script options of the built program, run as a script runs them: no
// display, nothing but the command line.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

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

Exit runProgram(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(environment);
  process.start(GLYPHWORK_BINARY_DIR "/glyphwork", arguments);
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
  const QString library = test::buildLibrary(
      folder.path(),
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
  EXPECT_EQ(runProgram({"--make-icon", folder.filePath("all.ico"), folder.filePath("again.ico"), "--sizes", "256"}).code, 0);
  QImageReader made256(folder.filePath("all.ico"), "ico");
  ASSERT_TRUE(made256.jumpToImage(2));
  EXPECT_EQ(QImage(folder.filePath("again.ico"), "ico").convertToFormat(QImage::Format_ARGB32),
            made256.read().convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(runProgram({"--make-icon", source, folder.filePath("all.icns")}).code, 0);
  EXPECT_TRUE(test::readFile(folder.filePath("all.icns")).startsWith("icns"));

  // Into a library and out again, whole.
  QString why;
  const QString library =
      test::buildLibrary(folder.path(), {{"APP", test::readFile(folder.filePath("all.ico"))}}, test::Machine::X86, &why);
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

}  // namespace
}  // namespace gw
