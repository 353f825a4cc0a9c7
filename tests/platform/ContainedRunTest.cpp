// Work in a contained child: its result comes back, and a child that
// aborts, crashes, exhausts its memory or outlasts its time costs the run
// only, with a failure that says so.

#include <gtest/gtest.h>

#include <QStringList>
#include <csignal>
#include <cstdlib>
#include <new>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/ContainedRun.h"

namespace gw {
namespace {

TEST(ContainedRun, TheChildsBytesComeBack) {
  const Outcome<QByteArray> result = ContainedRun({}).run([] { return QByteArray(300000, 'x') + "end"; });
  ASSERT_TRUE(result) << result.failure().text.toStdString();
  EXPECT_EQ(result->size(), 300003);
  EXPECT_TRUE(result->endsWith("end"));
}

struct Ending {
  const char* name;
  std::function<QByteArray()> work;
  ContainmentOptions options;
  int number;
  const char* text;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

ContainmentOptions limitedTo(qint64 headroom, int timeLimitMs = 0) {
  ContainmentOptions options;
  options.addressSpaceHeadroom = headroom;
  options.timeLimitMs = timeLimitMs;
  return options;
}

class ContainedRunEndings : public testing::TestWithParam<Ending> {};

TEST_P(ContainedRunEndings, CostTheRunOnlyWithAClearFailure) {
  const Ending& ending = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's allocator ends the process instead of failing an
  // allocation beyond the address-space limit.
  if (ending.options.addressSpaceHeadroom > 0) GTEST_SKIP() << "not under AddressSanitizer";
#endif
  const Outcome<QByteArray> result = ContainedRun(ending.options).run(ending.work);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure().number, ending.number);
  EXPECT_TRUE(result.failure().text.contains(QLatin1String(ending.text))) << result.failure().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Children, ContainedRunEndings,
                         testing::Values(Ending{"Abort",
                                                [] {
                                                  std::abort();
                                                  return QByteArray();
                                                },
                                                {},
                                                err::InvalidFileFormat,
                                                "its reader stopped (Aborted)"},
                                         // (Under AddressSanitizer the crash ends as its report's exit instead.)
                                         Ending{"Crash",
                                                [] {
                                                  std::raise(SIGSEGV);
                                                  return QByteArray();
                                                },
                                                {},
                                                err::InvalidFileFormat,
                                                "The file could not be read"},
                                         Ending{"MemoryBeyondTheLimit",
                                                [] {
                                                  std::vector<std::vector<char>> blocks;
                                                  for (int i = 0; i < 64; ++i)
                                                    blocks.emplace_back(64 * 1024 * 1024, 'x');
                                                  return QByteArray("all allocated");
                                                },
                                                limitedTo(256LL * 1024 * 1024), err::OutOfMemory,
                                                "more memory than one file may take"},
                                         Ending{"TooSlow",
                                                [] {
                                                  std::this_thread::sleep_for(std::chrono::seconds(60));
                                                  return QByteArray();
                                                },
                                                limitedTo(0, 1000), err::InvalidFileFormat, "took too long (over 1 s)"},
                                         Ending{"ExitOnItsOwn",
                                                [] {
                                                  std::_Exit(9);
                                                  return QByteArray();
                                                },
                                                {},
                                                err::InvalidFileFormat,
                                                "its reader failed"}),
                         [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

TEST(ContainedRun, MessagesArriveInOrderWhileTheChildRuns) {
  QStringList received;
  const Status done = ContainedRun({}).runReporting(
      [](const ContainedRun::Send& send) {
        for (int i = 0; i < 500; ++i) send(QByteArray::number(i));
      },
      [&received](const QByteArray& message) { received << QString::fromLatin1(message); });
  ASSERT_TRUE(done);
  ASSERT_EQ(received.size(), 500);
  EXPECT_EQ(received.first(), "0");
  EXPECT_EQ(received.last(), "499");
}

// A stop signal sent to this process reaches the child, which ends its work
// in its own way; this process goes on.
TEST(ContainedRun, StopSignalsGoToTheChildWhenForwarded) {
  ContainmentOptions options;
  options.forwardStopSignals = true;
  QByteArray answer;
  const Status done = ContainedRun(options).runReporting(
      [](const ContainedRun::Send& send) {
        send("started");
        while (!ContainedRun::stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        send(QByteArray("stopped by ") + QByteArray::number(ContainedRun::stopRequested()));
      },
      [&answer](const QByteArray& message) {
        if (message == "started")
          std::raise(SIGTERM);
        else
          answer = message;
      });
  ASSERT_TRUE(done) << done.failure().text.toStdString();
  EXPECT_EQ(answer, QByteArray("stopped by ") + QByteArray::number(SIGTERM));
}

}  // namespace
}  // namespace gw
