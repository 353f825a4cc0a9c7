// The launcher's contained runs: a child under the reading limits whose
// streams are this process's, and one line that says how a bad end came.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "platform/contained/ContainedRun.h"

namespace gw {
namespace {

// Carries the result of one contained run from runScript to the tests: the code runContained
// returned, and the text that reached standard output and standard error meanwhile, whether the
// child or this process wrote it.
struct ChildRun {
  int code = 0;
  QByteArray out;
  QByteArray err;
};

// Runs a shell script contained, with this process's standard output and
// error caught in files meanwhile.
ChildRun runScript(const char* script, const ContainmentOptions& options = {}, const char* program = "/bin/sh") {
  QTemporaryDir folder;
  const QString outPath = folder.filePath("out"), errPath = folder.filePath("err");
  // Text still buffered here would otherwise be flushed into the capture files and be taken for
  // output of the run.
  std::fflush(nullptr);
  const int savedOut = ::dup(STDOUT_FILENO), savedErr = ::dup(STDERR_FILENO);
  std::FILE* out = std::fopen(qPrintable(outPath), "w");
  std::FILE* err = std::fopen(qPrintable(errPath), "w");
  ::dup2(fileno(out), STDOUT_FILENO);
  ::dup2(fileno(err), STDERR_FILENO);
  ChildRun run;
  // "sh" is the child's own name, argument zero; "picture.png" is the name the error lines below
  // begin with.
  run.code = runContained(program, {"sh", "-c", script}, options, "picture.png", 1);
  // Pushes out what this process buffered during the run while the descriptors still point to the
  // files.
  std::fflush(nullptr);
  ::dup2(savedOut, STDOUT_FILENO);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedOut);
  ::close(savedErr);
  std::fclose(out);
  std::fclose(err);
  QFile outFile(outPath), errFile(errPath);
  // A file that cannot be opened leaves its text empty.
  if (outFile.open(QIODevice::ReadOnly)) run.out = outFile.readAll();
  if (errFile.open(QIODevice::ReadOnly)) run.err = errFile.readAll();
  return run;
}

struct Ending {
  const char* name;
  const char* script;
  int timeLimitMs;
  int code;
  const char* err;  // the whole of standard error
};

// Found by the test framework when it prints a parameter, so a failure shows the row's name
// instead of raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class ContainedEndings : public testing::TestWithParam<Ending> {};

TEST_P(ContainedEndings, GiveTheCodeOrOneLineThatSaysWhatHappened) {
  ContainmentOptions options;
  options.limits.timeLimitMs = GetParam().timeLimitMs;
  const ChildRun run = runScript(GetParam().script, options);
  EXPECT_EQ(run.code, GetParam().code);
  // Compares the whole text, so a second line or a stray warning fails as well.
  EXPECT_EQ(run.err.toStdString(), GetParam().err);
}

// Ordinary codes pass through: 9 stays 9. Exit code 3 is reported as running out of memory and
// becomes 1. A closed pipe stays silent with 141, which is 128 plus signal 13. In RunTooSlow, exec
// turns the shell into sleep, so stopping the child leaves no second process behind.
INSTANTIATE_TEST_SUITE_P(
    Runs, ContainedEndings,
    testing::Values(
        Ending{"ExitCode", "exit 9", 0, 9, ""},
        Ending{"WhatItWrites", "echo said >&2; exit 2", 0, 2, "said\n"},
        Ending{"Abort", "kill -ABRT $$", 0, 1,
               "glyphwork: picture.png: The file could not be read: its reader stopped (Aborted).\n"},
        Ending{"Crash", "kill -SEGV $$", 0, 1,
               "glyphwork: picture.png: The file could not be read: its reader stopped (Segmentation fault).\n"},
        Ending{"DecodeTooSlow", "kill -ALRM $$", 0, 1,
               "glyphwork: picture.png: Reading the file took too long (over 130 s) and was stopped.\n"},
        Ending{"RunTooSlow", "exec sleep 60", 1000, 1,
               "glyphwork: picture.png: Reading the file took too long (over 1 s) and was stopped.\n"},
        Ending{"OutputClosed", "kill -PIPE $$", 0, 141, ""},
        Ending{"OutOfMemory", "exit 3", 0, 1,
               "glyphwork: picture.png: The file could not be read: it needs more memory than one file may "
               "take.\n"}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

TEST(ContainedRun, TheChildRunsUnderTheReadingLimitsAndKnowsItIsContained) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "helpers of an AddressSanitizer build run without memory limits";
#endif
  ContainmentOptions options;
  // The shell reports these limits in units of 1024 bytes: 256 MiB prints as 262144, and 512 MiB
  // below as 524288.
  options.limits.dataBytes = 256LL * 1024 * 1024;
  options.limits.addressSpaceBytes = 512LL * 1024 * 1024;
  const ChildRun run = runScript(
      "ulimit -d; ulimit -v; ulimit -c; echo $GLYPHWORK_CONTAINED_COMMAND $MALLOC_ARENA_MAX $OMP_NUM_THREADS", options);
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("262144\n524288\n0\n1 2 1\n"));
  // The mark the child echoed as 1 must not leak into this process.
  EXPECT_FALSE(runningContained());
}

TEST(ContainedRun, AProgramThatCannotStartIsOneLine) {
  // The script plays no part, since the program meant to run it does not exist.
  const ChildRun run = runScript("exit 0", {}, "/nonexistent/glyphwork-options");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, QByteArray("glyphwork: picture.png: the program's helper could not start: "
                                "/nonexistent/glyphwork-options\n"));
}

}  // namespace
}  // namespace gw
