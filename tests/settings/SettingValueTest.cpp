/*
 * Pins down how the text of a stored setting is turned into a number, an integer, a flag or a
 * colour, and how colour box names are built. One table of texts is run through both leadingNumber
 * and leadingInteger, so a row fixes both results for the same text. The plain tests after it
 * cover the limits of the integer range, flags, colours and names.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CaseName.h"
#include "settings/SettingValue.h"
#include "settings/SettingsCatalogue.h"

namespace {

using namespace gw::settings;

struct NumberCase {
  const char* text;
  double number;
  qint64 integer;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LenientNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(LenientNumbers, ReadTheLeadingNumber) {
  const NumberCase& c = GetParam();
  EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
  EXPECT_EQ(leadingInteger(QString::fromUtf8(c.text)), c.integer) << c.text;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4. An exponent without
// digits is dropped, so "2e" is 2, and "0x10" stops at the x and is 0.
INSTANTIATE_TEST_SUITE_P(Texts, LenientNumbers,
                         testing::Values(NumberCase{"", 0, 0}, NumberCase{"abc", 0, 0}, NumberCase{"12abc", 12, 12},
                                         NumberCase{"-1", -1, -1}, NumberCase{"-3.5x", -3.5, -4},
                                         NumberCase{"  42", 42, 42}, NumberCase{"+7", 7, 7}, NumberCase{"2.5", 2.5, 2},
                                         NumberCase{"3.5", 3.5, 4}, NumberCase{"-2.5", -2.5, -2},
                                         NumberCase{".5", 0.5, 0}, NumberCase{"1.5.5", 1.5, 2},
                                         NumberCase{"2e3", 2000, 2000}, NumberCase{"2e", 2, 2}, NumberCase{"-", 0, 0},
                                         NumberCase{".", 0, 0}, NumberCase{"1200.75 twips", 1200.75, 1201},
                                         NumberCase{"0x10", 0, 0}),
                         [](const auto& info) { return gw::test::caseName(info.param.text); });

TEST(LenientNumbers, HugeNumbersAreClamped) {
  EXPECT_EQ(leadingInteger(QStringLiteral("1e300")), std::numeric_limits<qint64>::max());
  // This one is beyond the range of a double as well, and must still end at the lower limit.
  EXPECT_EQ(leadingInteger(QStringLiteral("-1e999")), std::numeric_limits<qint64>::min());
  EXPECT_EQ(leadingInteger(QStringLiteral("99999999999999999999999")), std::numeric_limits<qint64>::max());
}

TEST(LenientNumbers, FlagsAndColours) {
  EXPECT_TRUE(asFlag(QStringLiteral("-1")));
  EXPECT_TRUE(asFlag(QStringLiteral("1")));
  EXPECT_FALSE(asFlag(QStringLiteral("0")));
  EXPECT_FALSE(asFlag(QString()));
  // A text without a leading number counts as 0, so words are never true here.
  EXPECT_FALSE(asFlag(QStringLiteral("yes")));
  EXPECT_EQ(asColor(QStringLiteral("16777215")), 0xffffffu);
  EXPECT_EQ(asColor(QStringLiteral("255")), 0xffu);
  // A negative number wraps into 32 bits, so -1 sets all of them, the top byte included.
  EXPECT_EQ(asColor(QStringLiteral("-1")), 0xffffffffu);
  EXPECT_EQ(asColor(QString()), 0u);
}

TEST(Catalogue, ColorBoxNamesHaveTwoDigits) {
  EXPECT_EQ(colorBoxName(1), QStringLiteral("ColorBox01"));
  EXPECT_EQ(colorBoxName(9), QStringLiteral("ColorBox09"));
  EXPECT_EQ(colorBoxName(48), QStringLiteral("ColorBox48"));
}

}  // namespace
