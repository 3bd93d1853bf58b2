// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/num_value.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using namespace Qt::StringLiterals;

// The limits come last and have a default, so most cases leave them out and run with nine integer
// digits, three decimals and the minus allowed.
struct ParseCase {
    QString text;
    QString expected;
    NumLimits limits = {};
};

// Prints the limits too, since the same text can give different values: "1.5" is cut to "1" only
// where no decimals are allowed.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << "\" with " << c.limits.IntegerLength << "/"
        << c.limits.DecimalLength << (c.limits.Minus ? " minus" : " no minus");
}

class ParseValueTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTest, KeepsTheLeadingNumberWithinTheLimits) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseValue(c.text, c.limits), c.expected);
}

// The fields are integer digits, decimals and whether a minus is allowed.
constexpr NumLimits kNoDecimals{9, 0, true};
constexpr NumLimits kNoMinus{9, 3, false};
constexpr NumLimits kFourDigits{4, 3, true};

// Reading stops at the first character that cannot continue the number and keeps what came before,
// so "--5" leaves "-" and "  12" leaves nothing. The two length limits differ: surplus decimals
// are cut, as in 1.23456 to 1.234, while one integer digit too many discards the number.
// Full-width digits, points and minus signs, and U+2212, are read as their plain forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseValueTest,
    ::testing::Values(ParseCase{u"1,234"_s, u"1234"_s}, ParseCase{u"12abc"_s, u"12"_s},
                      ParseCase{u"abc"_s, u""_s}, ParseCase{u"1.23456"_s, u"1.234"_s},
                      ParseCase{u"１２３"_s, u"123"_s},
                      // too many integer digits empty the whole value
                      ParseCase{u"1234567890"_s, u""_s}, ParseCase{u"12,345,678,901"_s, u""_s},
                      ParseCase{u"12345.5"_s, u""_s, kFourDigits},
                      ParseCase{u"1234.5"_s, u"1234.5"_s, kFourDigits}, ParseCase{u"--5"_s, u"-"_s},
                      ParseCase{u"5-"_s, u"5"_s},
                      // a skipped comma still counts as a character before the sign
                      ParseCase{u",-5"_s, u""_s},
                      // the full-width comma is dropped before reading, so it does not count
                      ParseCase{u"，-5"_s, u"-5"_s}, ParseCase{u"１，２３４．５"_s, u"1234.5"_s},
                      ParseCase{u"－１"_s, u"-1"_s}, ParseCase{u"\u22123"_s, u"-3"_s},
                      ParseCase{u"1.2.3"_s, u"1.2"_s}, ParseCase{u"1.5"_s, u"1"_s, kNoDecimals},
                      ParseCase{u"-5"_s, u""_s, kNoMinus}, ParseCase{u"."_s, u"."_s},
                      ParseCase{u""_s, u""_s}, ParseCase{u"  12"_s, u""_s},
                      // another two-byte character ends the text, as does a broken pair
                      ParseCase{u"12あ34"_s, u"12"_s}, ParseCase{u"12"_s + QChar(0xD800), u"12"_s},
                      ParseCase{u"12"_s + QChar(0xDC00) + u"3"_s, u"12"_s},
                      // half-width katakana were one byte: they stop the number like a letter
                      ParseCase{u"4ｱ5"_s, u"4"_s}));

// One zero always remains before the point: "000" becomes "0" and ".5" becomes "0.5". The sign and
// the decimals pass through, so "-007.10" keeps its last zero. "-" and "" have neither digit nor
// point and gain no zero.
TEST(StripLeadingZeros, NormalisesTheIntegerPartOnly) {
    const std::pair<QString, QString> cases[] = {
        {u"007"_s, u"7"_s},         {u"000"_s, u"0"_s},    {u"00.50"_s, u"0.50"_s},
        {u".5"_s, u"0.5"_s},        {u"-.5"_s, u"-0.5"_s}, {u"-0"_s, u"-0"_s},
        {u"-"_s, u"-"_s},           {u""_s, u""_s},        {u"0."_s, u"0."_s},
        {u"-007.10"_s, u"-7.10"_s}, {u"100"_s, u"100"_s},  {u"."_s, u"0."_s},
    };
    for (const auto& [value, expected] : cases) {
        // The message names the input, as the loop would otherwise not show which pair failed.
        EXPECT_EQ(StripLeadingZeros(value), expected) << value.toStdString();
    }
}

TEST(GroupThousands, PutsACommaAfterEveryThirdDigitFromTheRight) {
    EXPECT_EQ(GroupThousands(u"1234567"_s), u"1,234,567"_s);
    // A length that is a multiple of three must not get a comma in front.
    EXPECT_EQ(GroupThousands(u"123456"_s), u"123,456"_s);
    EXPECT_EQ(GroupThousands(u"123"_s), u"123"_s);
    EXPECT_EQ(GroupThousands(u"1234"_s), u"1,234"_s);
    EXPECT_EQ(GroupThousands(u""_s), u""_s);
}

TEST(SplitValue, SeparatesSignIntegerPointAndDecimals) {
    EXPECT_EQ(SplitValue(u"-12.50"_s), (ValueParts{u"-"_s, u"12"_s, u"."_s, u"50"_s}));
    // The point is a part of its own, so "12." and "12" stay distinct and JoinParts can restore
    // the exact text.
    EXPECT_EQ(SplitValue(u"12."_s), (ValueParts{u""_s, u"12"_s, u"."_s, u""_s}));
    // A lone minus is a value in the making: it has a sign and three empty parts.
    EXPECT_EQ(SplitValue(u"-"_s), (ValueParts{u"-"_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(JoinParts(SplitValue(u"-0.5"_s)), u"-0.5"_s);
}

}  // namespace
}  // namespace kobaru
