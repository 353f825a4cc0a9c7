// A helper process started by exec: what it writes comes back as it goes,
// and a helper that aborts, crashes, exhausts its memory, outlasts its time
// or is cancelled costs that run only, with a failure that says so. The
// window thread's event loop runs meanwhile.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <ostream>

#include "platform/ContainedCommand.h"
#include "platform/HelperProcess.h"

namespace gw {
namespace {

// A shell command as the helper.
struct HelperRun {
  std::optional<int> exitCode;
  std::optional<Failure> failure;
  QByteArray output;
};

HelperRun runShell(const QString& script, const HelperLimits& limits = {}, const QByteArray& input = {},
                   const std::function<void(HelperProcess&)>& meanwhile = {}) {
  HelperProcess helper;
  HelperRun run;
  QObject::connect(&helper, &HelperProcess::outputReady, &helper, [&] { run.output += helper.takeOutput(); });
  helper.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, input, limits);
  if (meanwhile) meanwhile(helper);
  helper.waitForEnd();
  run.output += helper.takeOutput();
  run.exitCode = helper.exitCode();
  run.failure = helper.failure();
  return run;
}

TEST(HelperProcess, InputGoesInAndOutputComesBack) {
  const HelperRun run = runShell(QStringLiteral("cat; printf end"), {}, QByteArray(300000, 'x'));
  ASSERT_FALSE(run.failure) << run.failure->text.toStdString();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.size(), 300003);
  EXPECT_TRUE(run.output.endsWith("end"));
}

TEST(HelperProcess, TheExitCodeComesBack) {
  const HelperRun run = runShell(QStringLiteral("exit 9"));
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(run.exitCode, 9);
}

struct Ending {
  const char* name;
  QString script;
  HelperLimits limits;
  int number;
  const char* text;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class HelperEndings : public testing::TestWithParam<Ending> {};

TEST_P(HelperEndings, CostTheRunOnlyWithAClearFailure) {
  const Ending& ending = GetParam();
  const HelperRun run = runShell(ending.script, ending.limits);
  ASSERT_TRUE(run.failure);
  EXPECT_FALSE(run.exitCode);
  EXPECT_EQ(run.failure->number, ending.number);
  EXPECT_TRUE(run.failure->text.contains(QLatin1String(ending.text))) << run.failure->text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, HelperEndings,
    testing::Values(
        Ending{"Abort", QStringLiteral("kill -ABRT $$"), {}, err::InvalidFileFormat, "its reader stopped (Aborted)"},
        Ending{"Crash",
               QStringLiteral("kill -SEGV $$"),
               {},
               err::InvalidFileFormat,
               "its reader stopped (Segmentation fault)"},
        // A decode inside a contained run that outlasts its time limit ends
        // the run by SIGALRM.
        Ending{"DecodeTooSlow", QStringLiteral("kill -ALRM $$"), {}, err::InvalidFileFormat,
               "took too long (over 130 s)"},
        Ending{"TooSlow", QStringLiteral("exec sleep 60"), HelperLimits{0, 0, 1000}, err::InvalidFileFormat,
               "took too long (over 1 s)"}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// The limits hold in the helper: it cannot take more than it is given, and
// writes no core file.
TEST(HelperProcess, RunsUnderItsLimits) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "helpers of an AddressSanitizer build run without memory limits";
#endif
  HelperLimits limits;
  limits.dataBytes = 256LL * 1024 * 1024;
  limits.addressSpaceBytes = 512LL * 1024 * 1024;
  const HelperRun run = runShell(QStringLiteral("ulimit -d; ulimit -v; ulimit -c"), limits);
  ASSERT_FALSE(run.failure);
  EXPECT_EQ(run.output, QByteArray("262144\n524288\n0\n"));
}

TEST(HelperProcess, CancelledAtOnceWhileTheEventLoopRuns) {
  QElapsedTimer clock;
  clock.start();
  int ticks = 0;
  const HelperRun run = runShell(QStringLiteral("exec sleep 60"), {}, {}, [&ticks](HelperProcess& helper) {
    auto* tick = new QTimer(&helper);
    QObject::connect(tick, &QTimer::timeout, &helper, [&ticks, &helper] {
      if (++ticks == 5) helper.cancel();
    });
    tick->start(20);
  });
  ASSERT_TRUE(run.failure);
  EXPECT_EQ(run.failure->number, err::Cancelled);
  EXPECT_GE(ticks, 5);
  EXPECT_LT(clock.elapsed(), 30000);
}

TEST(HelperProcess, AProgramThatCannotStartIsAFailure) {
  HelperProcess helper;
  helper.start(QStringLiteral("/nonexistent/helper"), {}, {}, {});
  helper.waitForEnd();
  ASSERT_TRUE(helper.failure());
  EXPECT_TRUE(helper.failure()->text.contains(QLatin1String("could not start")));
}

}  // namespace
}  // namespace gw
