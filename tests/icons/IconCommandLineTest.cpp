// The command-line options for scripts, called as main() calls them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "IconTestData.h"
#include "ProgramFixtures.h"
#include "TestEnvironment.h"
#include "icons/IconCommandLine.h"

namespace gw {
namespace {

// Runs the command-line options in-process and checks exit code, standard output, error text and
// the files written. call() puts a program name in front of the arguments, as main() would receive
// them, and gathers both streams into a CommandResult. An empty code means the arguments are not
// for scripts and the windows should open; 0 is success, 1 a failed operation and 2 a wrong call.
// The fixture gives each test a new folder and a library of three icons, indexes 0 to 2.
struct CommandResult {
  std::optional<int> code;
  QString out;
  QString err;
};

CommandResult call(QStringList arguments) {
  arguments.prepend("glyphwork");
  CommandResult result;
  QTextStream out(&result.out);
  QTextStream err(&result.err);
  result.code = runIconCommandLine(arguments, out, err);
  // QTextStream buffers its output, so the strings are complete only after the flush.
  out.flush();
  err.flush();
  return result;
}

class IconCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    QString why;
    library_ = test::buildLibrary(folder_.path(),
                                  {{"1", test::iconFile({test::iconDib(test::solidIcon(Qt::red), 24)})},
                                   {"2", test::iconFile({test::iconDib(test::solidIcon(Qt::blue), 8)})},
                                   {"3", test::iconFile({test::iconDib(test::solidIcon(Qt::green), 4)})}},
                                  test::Machine::X86, &why);
    ASSERT_FALSE(library_.isEmpty()) << why.toStdString();
  }
  QString path(const QString& name) const { return folder_.filePath(name); }
  QTemporaryDir folder_;
  QString library_;
};

TEST_F(IconCommandLine, LeavesOtherArgumentsToTheWindows) {
  // EXPECT_FALSE on the optional asks whether there is a code at all; a code of 0 would fail here.
  EXPECT_FALSE(call({}).code);
  EXPECT_FALSE(call({"/icons/app.ico"}).code);
  EXPECT_FALSE(call({"-platform", "offscreen"}).code);
  EXPECT_FALSE(call({"--unknown"}).code);
}

TEST_F(IconCommandLine, WrongCallsShowTheUsage) {
  // Besides missing and surplus arguments, these cover an index that is not a number or is
  // negative, a depth outside the accepted set, --force on a single extraction, a repeated option,
  // and a prefix ending in a slash, which names no file.
  const QStringList calls[] = {
      {"--info"},
      {"--info", "a", "b"},
      {"--count-icons"},
      {"--extract-icon", library_, "one", path("x.ico")},
      {"--extract-icon", library_, "-1", path("x.ico")},
      {"--extract-icon", library_, "0"},
      {"--extract-icon", library_, "0", path("x.ico"), "--depth", "12"},
      {"--extract-icon", library_, "0", path("x.ico"), "--depth"},
      {"--extract-icon", library_, "0", path("x.ico"), "--force"},
      {"--extract-all-icons", library_},
      {"--extract-all-icons", library_, path("p"), "--depth", "8", "--depth", "8"},
      {"--extract-all-icons", library_, folder_.path() + "/"},
  };
  for (const QStringList& wrong : calls) {
    const CommandResult r = call(wrong);
    EXPECT_EQ(r.code, 2) << wrong.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("Usage:")) << wrong.join(' ').toStdString();
  }
  // Several calls above name x.ico as target, so a wrong call must be turned down before anything
  // is written.
  EXPECT_FALSE(QFileInfo::exists(path("x.ico")));
  EXPECT_FALSE(call({"--help"}).code);  // the options module answers it
}

TEST_F(IconCommandLine, InfoPrintsTheAlbumLine) {
  // Only the bytes needed for the line are set: width and height at 6 and 7, and the bit count at
  // 36, which is 14 bytes into the bitmap header that follows the 22-byte directory. Four bits
  // print as 2^4 = 16 colours.
  QByteArray single(766, '\0');
  single[6] = 32;
  single[7] = 32;
  single[36] = 4;
  test::writeFile(path("one.ico"), single);
  test::writeFile(path("picture.bmp"), test::bitmapFile(test::BitmapShape{8}));
  test::writeFile(path("broken.png"), QByteArray(1500, 'x'));
  QDir(folder_.path()).mkdir("folder.ico");
  // An unrecognized image is still an answer, with code 0 and text on the output. Code 1 is for
  // what cannot be read as a regular file, and the folder's .ico name does not help it. 2,102 is
  // 14+40+1024+1024, an 8-bit bitmap with its palette.
  const struct {
    QString file;
    int code;
    QString out;
  } cases[] = {
      {path("one.ico"), 0, "(32x32x16) 766 bytes\n"},
      {path("picture.bmp"), 0, "(32x32x256) 2,102 bytes\n"},
      {path("broken.png"), 0, "Unrecognized image! (1,500 bytes)\n"},
      {path("missing.ico"), 1, ""},
      {path("folder.ico"), 1, ""},
      {"/dev/zero", 1, ""},
  };
  for (const auto& c : cases) {
    const CommandResult r = call({"--info", c.file});
    EXPECT_EQ(r.code, c.code) << c.file.toStdString();
    EXPECT_EQ(r.out, c.out) << c.file.toStdString();
    EXPECT_EQ(r.err.isEmpty(), c.code == 0) << r.err.toStdString();
  }
}

TEST_F(IconCommandLine, CountsAndExtractsIcons) {
  EXPECT_EQ(call({"--count-icons", library_}).out, "3\n");
  // A readable file that is no program counts as having no icons, while a missing one is a
  // failure.
  EXPECT_EQ(call({"--count-icons", test::writeFile(path("notes.exe"), "text")}).out, "0\n");
  EXPECT_EQ(call({"--count-icons", path("missing.dll")}).code, 1);

  const CommandResult one = call({"--extract-icon", library_, "1", path("blue.ico"), "--depth", "8"});
  EXPECT_EQ(one.code, 0) << one.err.toStdString();
  EXPECT_EQ(QFileInfo(path("blue.ico")).size(), 2238);
  EXPECT_EQ(call({"--extract-icon", library_, "0", path("red.ico")}).code, 0);
  EXPECT_EQ(QFileInfo(path("red.ico")).size(), 3262) << "24 bits without a display";
  // Index 3 is well formed but past the last icon, so the code is 1 and not the 2 of a wrong call.
  const CommandResult outOfRange = call({"--extract-icon", library_, "3", path("none.ico")});
  EXPECT_EQ(outOfRange.code, 1);
  EXPECT_TRUE(outOfRange.err.contains("380")) << outOfRange.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("none.ico")));
}

TEST_F(IconCommandLine, ExtractsAllIconsKeepingExistingFilesUnlessForced) {
  // The dot in the folder's name checks that only a suffix of the file name is taken off. Both
  // "out.d/app.ico" and, further down, "out.d/app" lead to app0.ico, app1.ico and app2.ico.
  QDir(folder_.path()).mkdir("out.d");
  const QString kept = test::writeFile(path("out.d/app1.ico"), "mine");
  const CommandResult first = call({"--extract-all-icons", library_, path("out.d/app.ico"), "--depth", "4"});
  EXPECT_EQ(first.code, 0) << first.err.toStdString();
  EXPECT_EQ(QFileInfo(path("out.d/app0.ico")).size(), 766);
  EXPECT_EQ(QFileInfo(path("out.d/app2.ico")).size(), 766);
  EXPECT_EQ(test::readFile(kept), QByteArray("mine"));
  EXPECT_TRUE(first.out.contains("kept " + kept));
  // A kept file is counted apart from failures and leaves the exit code at 0.
  EXPECT_TRUE(first.out.endsWith("2 icons written, 1 kept, 0 failed, of 3 icons in icons32.dll\n"))
      << first.out.toStdString();

  const CommandResult forced = call({"--extract-all-icons", library_, path("out.d/app"), "--force", "--depth", "16"});
  EXPECT_EQ(forced.code, 0);
  // The second run uses another depth, so 2238 bytes in place of 4 and 766 prove that both files
  // were rewritten.
  EXPECT_EQ(QFileInfo(kept).size(), 2238);
  EXPECT_EQ(QFileInfo(path("out.d/app0.ico")).size(), 2238);
  EXPECT_EQ(call({"--extract-all-icons", path("missing.dll"), path("p")}).code, 1);
  // All three icons would fail for the same reason, so the missing folder is reported once.
  const CommandResult noFolder = call({"--extract-all-icons", library_, path("no/such/p")});
  EXPECT_EQ(noFolder.code, 1);
  EXPECT_EQ(noFolder.err.count('\n'), 1) << "one message, not one per icon";
}

TEST_F(IconCommandLine, ExtractAllTakesTheFirstIconsUpToMax) {
  // Numbering starts at 0, so a limit of 2 writes m0.ico and m1.ico. The summary still gives the
  // library's full 3 icons, and a further line tells that the run stopped early.
  const CommandResult two = call({"--extract-all-icons", library_, path("m"), "--max", "2", "--depth", "4"});
  EXPECT_EQ(two.code, 0) << two.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path("m1.ico")));
  EXPECT_FALSE(QFileInfo::exists(path("m2.ico")));
  EXPECT_TRUE(
      two.out.endsWith("2 icons written, 0 kept, 0 failed, of 3 icons in icons32.dll\n"
                       "stopped after the first 2 icons (--max 2)\n"))
      << two.out.toStdString();
  // A limit above the number of icons is no error; all three are written.
  EXPECT_EQ(call({"--extract-all-icons", library_, path("all"), "--max", "9"}).code, 0);
  EXPECT_TRUE(QFileInfo::exists(path("all2.ico")));
  // The limit must be a number of at least 1; zero is a wrong call and does not mean "no limit".
  for (const char* wrong : {"0", "-1", "many"})
    EXPECT_EQ(call({"--extract-all-icons", library_, path("w"), "--max", wrong}).code, 2) << wrong;
  EXPECT_EQ(call({"--extract-all-icons", library_, path("w"), "--max"}).code, 2);
}

}  // namespace
}  // namespace gw
