// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/sharpen.h"
#include "every_simd_level.h"
#include "test_pictures.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::grayRows;

struct SharpenCase {
    int sharp;
    int centre;
    int neighbour;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SharpenCase for failures to name the case.
void PrintTo(const SharpenCase& c, std::ostream* os) {
    *os << "sharp " << c.sharp << " centre " << c.centre << " neighbours " << c.neighbour;
}

class SharpenTest : public ::testing::TestWithParam<SharpenCase> {};

TEST_P(SharpenTest, BlendsTheKernelWithTheCentre) {
    const SharpenCase& c = GetParam();
    const int n = c.neighbour;
    // A 3 x 3 picture has a single inner pixel, the only one with a neighbour on all four sides.
    // Its first channel is byte 3 of row 1.
    Picture picture = grayRows(3, 3, {n, n, n, n, c.centre, n, n, n, n});
    sharpen(picture, c.sharp);
    EXPECT_EQ(picture.row(1)[3], c.expected);
    EXPECT_EQ(picture.row(0)[0], n) << "the border keeps its value";
}

// With equal neighbours the result is centre + 4 x (centre - neighbour) / (k + 1). Sharp 3 has k =
// 4: 100 + 200 / 5 = 140. Sharp 5 needs k = 1 to give 200; following the other levels' 10 - 2 x
// sharp down to 0 would give 300, clamped to 255.
INSTANTIATE_TEST_SUITE_P(Cases, SharpenTest,
                         ::testing::Values(SharpenCase{3, 100, 50, 140},
                                           SharpenCase{5, 100, 50, 200},
                                           SharpenCase{3, 10, 9, 10},  // 10.8 truncates
                                           SharpenCase{5, 0, 255, 0},  // clamped below
                                           SharpenCase{5, 255, 0, 255},
                                           SharpenCase{1, 100, 50, 122},  // k = 8
                                           SharpenCase{2, 100, 50, 128},  // k = 6: 900 / 7
                                           SharpenCase{4, 100, 50, 166},  // k = 2: 500 / 3
                                           SharpenCase{0, 100, 50, 100},
                                           // Stored levels beyond 5: k = -2 divides by -1
                                           SharpenCase{6, 100, 50, 0},
                                           // k = 10 - 2^31: 100 + 200 / (k + 1), truncated
                                           SharpenCase{1 << 30, 100, 50, 99}));

TEST(Sharpen, NegativeResultsTruncateTowardZeroBeforeClamping) {
    // (6 x 1 - 4 x 2) / 2 = -1: clamped to 0, not wrapped to 255.
    Picture picture = grayRows(3, 3, {2, 2, 2, 2, 1, 2, 2, 2, 2});
    sharpen(picture, 5);
    EXPECT_EQ(picture.row(1)[3], 0);
}

TEST(Sharpen, ReadsEveryNeighbourFromTheUnsharpenedPicture) {
    // A horizontal ramp: if a written pixel were read back as a neighbour,
    // the second inner pixel would differ from the first.
    Picture picture = grayRows(4, 3, {50, 50, 50, 50, 50, 100, 100, 50, 50, 50, 50, 50});
    sharpen(picture, 3);
    // (9 x 100 - 50 - 50 - 100 - 50) / 5 = 130 for both inner pixels
    EXPECT_EQ(picture.row(1)[3], 130);
    // Had the first inner pixel's new value been read as the left neighbour, this one would be
    // (900 - 130 - 150) / 5 = 124.
    EXPECT_EQ(picture.row(1)[6], 130);
}

TEST(Sharpen, LeavesPicturesUnderThreePixelsAlone) {
    // The first two sizes test the width and the height limit apart, each with the other side
    // large enough.
    for (auto [w, h] : {std::pair{2, 5}, std::pair{5, 2}, std::pair{1, 1}}) {
        Picture picture = testing::randomPicture(w, h, 3);
        const Picture before = picture;
        sharpen(picture, 5);
        EXPECT_EQ(picture, before) << w << "x" << h;
    }
}

// The sharpening as it is defined, pixel by pixel from an untouched copy.
Picture sharpenedByDefinition(const Picture& source, int sharp) {
    // Starting from a copy gives the border its final values, since the loops write inner pixels
    // only.
    Picture result = source;
    // 64 bits are needed: at sharp 2^30 the weight is near -2^31, and multiplying it by a pixel
    // value would overflow an int.
    const std::int64_t k = sharpenBlendWeight(sharp);
    if (sharp <= 0 || source.width() < 3 || source.height() < 3) {
        return result;
    }
    for (int x = 1; x < source.width() - 1; ++x) {
        for (int y = 1; y < source.height() - 1; ++y) {
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) -> std::int64_t {
                    return source.row(py)[3 * px + c];
                };
                // The integer division drops the fraction toward zero before the clamp. At sharp 6
                // the divisor is -1 and flips the sign: centre 100 among 50s gives (300 - 200) /
                // -1 = -100, stored as 0.
                const std::int64_t v = ((5 + k) * at(x, y) - at(x, y - 1) - at(x - 1, y) -
                                        at(x + 1, y) - at(x, y + 1)) /
                                       (k + 1);
                // The clamp must come before the cast, which alone would wrap 300 to 44.
                result.row(y)[3 * x + c] =
                    static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
            }
        }
    }
    return result;
}

TEST(Sharpen, EveryKernelBuildEqualsTheDefinitionOnRandomPictures) {
    for (SimdLevel level : testing::runnableSimdLevels()) {
        // 0 must change nothing, and 6 covers the negative divisor.
        for (int sharp = 0; sharp <= 6; ++sharp) {
            // The inner rows are 3, 6, 105 and 477 bytes long, none a multiple of 16, so a kernel
            // working in vectors must also get the leftover bytes right.
            for (auto [w, h] :
                 {std::pair{3, 3}, std::pair{4, 7}, std::pair{37, 5}, std::pair{161, 40}}) {
                const Picture source =
                    testing::randomPicture(w, h, static_cast<std::uint32_t>(sharp * 100 + w));
                // sharpen works in place, so the definition is given the untouched source.
                Picture picture = source;
                sharpen(picture, sharp, level);
                ASSERT_EQ(picture, sharpenedByDefinition(source, sharp))
                    << w << "x" << h << " sharpness " << sharp << " " << simdLevelName(level);
            }
        }
    }
}

}  // namespace
}  // namespace kobaru
