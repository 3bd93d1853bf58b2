// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/target_size.h"
#include "core/base/conversion_error.h"
#include "core/pixels/picture_turn.h"

#include <gtest/gtest.h>

#include <algorithm>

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
                      TargetCase{9, 2, smVertical, 9, {40, 9}},
                      TargetCase{11, 2, smVertical, 9, {50, 9}},
                      // ties are decided on the extended-precision quotient, not the exact one
                      TargetCase{29, 22, smVertical, 11, {15, 11}},
                      TargetCase{55, 26, smVertical, 13, {27, 13}},
                      // no side below 8: a thin strip's other side, or a size stored
                      // below the field's range
                      TargetCase{4000, 10, smLongSide, 8, {8, 8}},
                      TargetCase{4000, 150, smLongSide, 160, {160, 8}},
                      TargetCase{150, 4000, smShortSide, 1, {8, 213}},
                      TargetCase{3000, 2000, smLongSide, 1, {8, 8}},
                      TargetCase{3000, 2000, smVertical, 0, {12, 8}},
                      // smaller pictures are enlarged
                      TargetCase{100, 80, smHorizontal, 3999, {3999, 3199}}));

// The box and the percent on landscape, portrait and square pictures, with
// every turn: the sides are those after the turn, so a quarter turn gives the
// swapped picture its own fit.
struct WholeSizeCase {
    int width, height;  // the source, upright
    SizeMode mode;
    int size, boxHeight;
    PictureSize unturned;  // no turn, a half turn or a mirror
    PictureSize quarter;   // a quarter turn either way
};

void PrintTo(const WholeSizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << " size "
        << c.size << "x" << c.boxHeight;
}

class WholeSizeTest : public ::testing::TestWithParam<WholeSizeCase> {};

TEST_P(WholeSizeTest, FitsTheBoxOrScalesWithEveryTurn) {
    const WholeSizeCase& c = GetParam();
    using enum RotationMode;
    for (RotationMode rotation :
         {rmNone, rmRight90, rmLeft90, rm180, rmFlipHorizontal, rmFlipVertical}) {
        const Turn turn = Turn::fromRotation(rotation);
        const int w = turn.turnedWidth(c.width, c.height);
        const int h = turn.turnedHeight(c.width, c.height);
        const PictureSize expected = turn.swapsSides() ? c.quarter : c.unturned;
        EXPECT_EQ(TargetSize(w, h, c.mode, c.size, c.boxHeight), expected)
            << "rotation " << static_cast<int>(rotation);
        if (c.mode == smFitBox) {
            const PictureSize got = TargetSize(w, h, c.mode, c.size, c.boxHeight);
            EXPECT_LE(got.width, std::max(c.size, kMinSize));
            EXPECT_LE(got.height, std::max(c.boxHeight, kMinSize));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeSizeTest,
    ::testing::Values(
        // a screen of 1920 x 1080: a landscape photo meets its top and bottom
        WholeSizeCase{3000, 2000, smFitBox, 1920, 1080, {1620, 1080}, {720, 1080}},
        WholeSizeCase{2000, 3000, smFitBox, 1920, 1080, {720, 1080}, {1620, 1080}},
        // a square is enlarged to the box's shorter edge
        WholeSizeCase{500, 500, smFitBox, 1920, 1080, {1080, 1080}, {1080, 1080}},
        // a panorama meets the box's sides
        WholeSizeCase{4000, 1000, smFitBox, 1920, 1080, {1920, 480}, {270, 1080}},
        // the box's own proportions fill it exactly
        WholeSizeCase{3840, 2160, smFitBox, 1920, 1080, {1920, 1080}, {608, 1080}},
        // a thin strip keeps at least 8 pixels, and so does a box below 8
        WholeSizeCase{4000, 10, smFitBox, 100, 100, {100, 8}, {8, 100}},
        WholeSizeCase{3000, 2000, smFitBox, 1, 1, {8, 8}, {8, 8}},
        // half size; a half pixel goes to the even side
        WholeSizeCase{3000, 2000, smScale, 50, 0, {1500, 1000}, {1000, 1500}},
        WholeSizeCase{3001, 2001, smScale, 50, 0, {1500, 1000}, {1000, 1500}},
        WholeSizeCase{500, 500, smScale, 33, 0, {165, 165}, {165, 165}},
        WholeSizeCase{2000, 3000, smScale, 100, 0, {2000, 3000}, {3000, 2000}},
        // a percent may go below 8, down to 1
        WholeSizeCase{50, 3, smScale, 1, 0, {1, 1}, {1, 1}},
        WholeSizeCase{400, 300, smScale, 1, 0, {4, 3}, {3, 4}}));

TEST(TargetSize, AZeroSizedPictureIsAnInvalidOperation) {
    for (SizeMode mode : {smVertical, smHorizontal, smLongSide, smShortSide, smFitBox, smScale}) {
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
