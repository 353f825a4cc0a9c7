// The about box's report lines for forced system information.

#include <gtest/gtest.h>

#include "viewers/about/AboutReport.h"

namespace gw {
namespace {

// Only the depth and the memory vary between the tests; the memory may be left at 0 where a test
// does not look at it.
SystemInfo info(int bits, quint64 memory = 0) {
  SystemInfo result;
  result.processorModel = QStringLiteral("Intel Core i5-8250U");
  result.processorCount = 4;
  result.systemName = QStringLiteral("Linux");
  result.systemRelease = QStringLiteral("6.1.0-18-amd64");
  result.physicalMemoryBytes = memory;
  result.screenBitsPerPixel = bits;
  return result;
}

// The 32-bit row needs arithmetic wider than 32 bits: 4,294,967,296 is one more than the largest
// unsigned 32-bit value.
TEST(AboutReport, ColorDepthLineIsTwoToTheBits) {
  const struct {
    int bits;
    const char* line;
  } cases[] = {
      {1, "Color Depth  =  2 colors"},           {4, "Color Depth  =  16 colors"},
      {8, "Color Depth  =  256 colors"},         {16, "Color Depth  =  65,536 colors"},
      {24, "Color Depth  =  16,777,216 colors"}, {32, "Color Depth  =  4,294,967,296 colors"},
  };
  // The depth is added to a failure's message to tell which row failed.
  for (const auto& c : cases) EXPECT_EQ(colorDepthLine(info(c.bits)), QString::fromLatin1(c.line)) << c.bits;
}

TEST(AboutReport, MemoryLineIsKibibytesWithThousands) {
  const struct {
    quint64 bytes;
    const char* line;
  } cases[] = {
      {16ULL * 1024 * 1024, "Physical Memory  =  16,384 Kb RAM"},
      {16ULL * 1024 * 1024 + 1023, "Physical Memory  =  16,384 Kb RAM"},  // remainder dropped
      {8ULL * 1024 * 1024 * 1024, "Physical Memory  =  8,388,608 Kb RAM"},
      {512 * 1024, "Physical Memory  =  512 Kb RAM"},
  };
  // The depth of 8 is only a filler. In the second row 16,778,239 bytes are 1023 over 16,384 Kb
  // and must not round up.
  for (const auto& c : cases) EXPECT_EQ(memoryLine(info(8, c.bytes)), QString::fromLatin1(c.line)) << c.bytes;
}

TEST(AboutReport, ProcessorAndSystemLines) {
  SystemInfo known = info(8);
  EXPECT_EQ(processorLine(known), QStringLiteral("Processor  =  Intel Core i5-8250U  x  4"));
  EXPECT_EQ(systemLine(known), QStringLiteral("Operating System  =  Linux 6.1.0-18-amd64"));

  SystemInfo unknown = known;
  // Only the model is cleared and the count stays 4, yet the fixed text replaces the whole line,
  // count included. It also has single spaces around the equals sign where the other lines have
  // two.
  unknown.processorModel.clear();
  EXPECT_EQ(processorLine(unknown), QStringLiteral("Math Coprocessor = present"));
}

// 999 and 1000 are the two sides of the first separator; the nine-digit number needs a second one,
// with no comma in front of a full leading group.
TEST(AboutReport, ThousandsGrouping) {
  EXPECT_EQ(withThousands(0), QStringLiteral("0"));
  EXPECT_EQ(withThousands(999), QStringLiteral("999"));
  EXPECT_EQ(withThousands(1000), QStringLiteral("1,000"));
  EXPECT_EQ(withThousands(123456789), QStringLiteral("123,456,789"));
}

}  // namespace
}  // namespace gw
