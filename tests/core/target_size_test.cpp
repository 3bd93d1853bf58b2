// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/target_size.h"
#include "core/conversion_error.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

struct TargetCase {
    int width, height;
    SizeMode mode;
    int size;
    PictureSize expected;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << " size " << c.size;
}

class TargetSizeTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetSizeTest, GivesTheSizeToTheChosenSideAndKeepsTheRatio) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(TargetSize(c.width, c.height, c.mode, c.size), c.expected);
}

using enum SizeMode;
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSizeTest,
    ::testing::Values(TargetCase{3000, 2000, smLongSide, 160, {160, 107}},
                      TargetCase{3000, 2000, smShortSide, 160, {240, 160}},
                      TargetCase{2000, 3000, smLongSide, 160, {107, 160}},
                      TargetCase{2000, 3000, smHorizontal, 160, {160, 240}},
                      TargetCase{500, 500, smShortSide, 100, {100, 100}},
                      TargetCase{500, 500, smLongSide, 100, {100, 100}},
                      // ties go to the even integer
                      TargetCase{3, 2, smVertical, 3, {4, 3}},
                      TargetCase{5, 2, smVertical, 3, {8, 3}},
                      // ties are decided on the extended-precision quotient, not the exact one
                      TargetCase{29, 22, smVertical, 11, {15, 11}},
                      TargetCase{55, 26, smVertical, 13, {27, 13}},
                      // a side below 1 becomes 1; smaller pictures are enlarged
                      TargetCase{4000, 10, smLongSide, 8, {8, 1}},
                      TargetCase{100, 80, smHorizontal, 3999, {3999, 3199}}));

TEST(TargetSize, AZeroSizedPictureIsAnInvalidOperation) {
    for (SizeMode mode : {smVertical, smHorizontal, smLongSide, smShortSide}) {
        try {
            TargetSize(0, 0, mode, 160);
            FAIL() << "no error for mode " << static_cast<int>(mode);
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.failure().kind, FailureKind::NoSize);
        }
    }
}

}  // namespace
}  // namespace kobaru
