// The script options of the built program, run as a script runs them: no
// display, nothing but the command line.

#include <gtest/gtest.h>

#include <QFileInfo>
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

Exit runProgram(const QStringList& arguments, const QProcessEnvironment& extra = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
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

// The script options start without the libraries they do not use: the
// dynamic loader's own list of the files it opened (LD_DEBUG=files) names
// no widget, printing, scanner or Magick++ library.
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
  const QList<QStringList> calls{{"--info", icon}, {"--count-icons", library}, {"--help"}};
  for (const QStringList& call : calls) {
    const Exit run = runProgram(call, loaderTrace);
    EXPECT_EQ(run.code, 0) << call.join(' ').toStdString();
    ASSERT_TRUE(run.err.contains("file=")) << "no loader trace";
    for (const char* unwanted : {"libQt6Widgets", "libQt6PrintSupport", "libsane", "libMagick", "glyphwork-"})
      EXPECT_FALSE(run.err.contains(QLatin1String(unwanted))) << call.join(' ').toStdString() << " loads " << unwanted;
  }
}

}  // namespace
}  // namespace gw
