// Reading the processor and memory from the text of /proc files.

#include <gtest/gtest.h>

#include "platform/Desktop.h"
#include "platform/SystemInfo.h"

namespace gw {
namespace {

TEST(SystemInfo, CpuInfoGivesFirstModelAndProcessorCount) {
  // Three processors repeat the same model name: the model comes from the first, the count from
  // the number of "processor" lines.
  const QByteArray x86 =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n\n"
      "processor\t: 1\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n\n"
      "processor\t: 2\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n";
  const CpuInfo cpu = parseCpuInfo(x86);
  // The trademark signs and the "CPU @ 1.60GHz" ending are dropped from the name.
  EXPECT_EQ(cpu.model, QStringLiteral("Intel Core i5-8250U"));
  EXPECT_EQ(cpu.count, 3);

  // Older ARM kernels name the model in a "Processor" line.
  const CpuInfo arm = parseCpuInfo("Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\nprocessor\t: 1\n");
  // The word "Processor" is dropped from inside the name too. The capitalised line gives the model
  // but is not counted, so the two lower-case lines make 2.
  EXPECT_EQ(arm.model, QStringLiteral("ARMv7 rev 4 (v7l)"));
  EXPECT_EQ(arm.count, 2);

  // The length is passed explicitly and covers the two control bytes and the 23 characters after
  // them. Text without fields gives an empty model and a count of 0.
  const CpuInfo empty = parseCpuInfo(QByteArray("\x01\x02 garbage without fields", 25));
  EXPECT_TRUE(empty.model.isEmpty());
  EXPECT_EQ(empty.count, 0);
}

TEST(SystemInfo, MemTotalInBytes) {
  EXPECT_EQ(parseMemTotal("MemTotal:       16384 kB\nMemFree:  100 kB\n"), 16ULL * 1024 * 1024);
  // A missing line and, below, a value that is no number both give 0.
  EXPECT_EQ(parseMemTotal("MemFree:  100 kB\n"), 0u);
  EXPECT_EQ(parseMemTotal("MemTotal: lots\n"), 0u);
}

TEST(SystemInfo, RunningSystemGivesSomethingForEveryLine) {
  Desktop desktop;
  // The depth is forced so that it has a known value to compare; the other values come from the
  // running machine and can only be checked for being there.
  desktop.forceScreenDepth(24);
  const SystemInfo info = readSystemInfo(desktop);
  EXPECT_FALSE(info.processorModel.isEmpty());
  EXPECT_GT(info.processorCount, 0);
  EXPECT_FALSE(info.systemName.isEmpty());
  EXPECT_GT(info.physicalMemoryBytes, 0u);
  EXPECT_EQ(info.screenBitsPerPixel, 24);
}

}  // namespace
}  // namespace gw
