// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/num_format.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using namespace Qt::StringLiterals;

// Sets only the flag and its length. Grouping, the minus sign and nine integer digits stay at
// their defaults.
NumFormat decimalFixed(int decimals) {
    NumFormat f;
    f.DecimalFixed = true;
    f.limits.DecimalLength = decimals;
    return f;
}

NumFormat integerFixed(int digits) {
    NumFormat f;
    f.IntegerFixed = true;
    f.limits.IntegerLength = digits;
    return f;
}

NumFormat marked() {
    NumFormat f;
    f.LeftMark = u"￥"_s;
    f.RightMark = u"円"_s;
    return f;
}

NumFormat noComma() {
    NumFormat f;
    f.Comma = false;
    return f;
}

// The body is the number alone. The image is the body with the marks around it, so the two differ
// only in the cases with marks.
struct FormatCase {
    QString value;
    NumFormat format;
    QString body;
    QString image;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.value.toStdString() << '"';
}

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, ShowsTheValueGroupedPaddedAndMarked) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatBody(c.value, c.format), c.body);
    EXPECT_EQ(FormatImage(c.value, c.format), c.image);
}

// Fixed decimals complete what is missing, a zero before the point included: "-" with two decimals
// becomes "-0.00". With zero decimals no point is added. Fixed integers give an empty value one
// zero and not four, because the full width is reserved by BoxTemplate and not written into the
// body.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(FormatCase{u"1234567.5"_s, {}, u"1,234,567.5"_s, u"1,234,567.5"_s},
                      FormatCase{u"-1234"_s, {}, u"-1,234"_s, u"-1,234"_s},
                      FormatCase{u"-"_s, {}, u"-"_s, u"-"_s}, FormatCase{u""_s, {}, u""_s, u""_s},
                      FormatCase{u"1234567"_s, noComma(), u"1234567"_s, u"1234567"_s},
                      FormatCase{u"1.5"_s, decimalFixed(3), u"1.500"_s, u"1.500"_s},
                      FormatCase{u"12"_s, decimalFixed(3), u"12.000"_s, u"12.000"_s},
                      FormatCase{u""_s, decimalFixed(3), u"0.000"_s, u"0.000"_s},
                      FormatCase{u"-"_s, decimalFixed(2), u"-0.00"_s, u"-0.00"_s},
                      FormatCase{u"7"_s, decimalFixed(0), u"7"_s, u"7"_s},
                      FormatCase{u""_s, integerFixed(4), u"0"_s, u"0"_s},
                      FormatCase{u"1234"_s, marked(), u"1,234"_s, u"￥1,234円"_s},
                      // marks stand only beside a number
                      FormatCase{u""_s, marked(), u""_s, u""_s}));

// With four fixed integer digits the box is the widest such number, "-0,000", whatever the value's
// own digits. The sign's place goes when Minus is off, and the decimals are as many as the value
// has: 7.25 gives "0,000.25".
TEST(BoxTemplate, ReservesTheWidestNumberOnlyUnderTheFixedFlags) {
    NumFormat fixed = integerFixed(4);
    EXPECT_EQ(BoxTemplate(u"7"_s, fixed), u"-0,000"_s);
    fixed.limits.Minus = false;
    EXPECT_EQ(BoxTemplate(u"7.25"_s, fixed), u"0,000.25"_s);
    // Fixed decimals alone pad the decimals but reserve no integer digits, so 7 stays a single
    // digit.
    EXPECT_EQ(BoxTemplate(u"7.2"_s, decimalFixed(3)), u"7.000"_s);
    EXPECT_EQ(BoxTemplate(u""_s, decimalFixed(2)), u"0.00"_s);
    // without the flags the box is the body itself
    EXPECT_EQ(BoxTemplate(u"-1234.5"_s, {}), u"-1,234.5"_s);
}

TEST(WidestTemplate, HasSignAllDigitsAndThePoint) {
    EXPECT_EQ(WidestTemplate({}), u"-000,000,000.000"_s);
    NumFormat size = noComma();
    // The order is integer digits, decimals, minus. Even with no decimals the template keeps the
    // point, so the width is that of "0000." and not of "0000".
    size.limits = {4, 0, false};
    EXPECT_EQ(WidestTemplate(size), u"0000."_s);
}

// This is the part of the body up to where typing goes on: 1 is shown as "1.00", but only "1" was
// typed. An empty value gives "0", because the zero before the added decimals counts as typed.
TEST(TypedText, LeavesOutWhatDecimalFixedAdds) {
    EXPECT_EQ(TypedText(u"1"_s, decimalFixed(2)), u"1"_s);
    EXPECT_EQ(TypedText(u"1.5"_s, decimalFixed(2)), u"1.5"_s);
    EXPECT_EQ(TypedText(u""_s, decimalFixed(2)), u"0"_s);
    EXPECT_EQ(TypedText(u"1234"_s, {}), u"1,234"_s);
    EXPECT_EQ(TypedText(u""_s, {}), u""_s);
}

}  // namespace
}  // namespace kobaru
