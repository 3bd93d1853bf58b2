// SPDX-License-Identifier: GPL-3.0-or-later
#include "shrink.h"
#include "core/scaling/resample.h"
#include "every_simd_level.h"
#include "resample_reference.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobaru {
namespace {

using testing::grayRows;
using testing::randomPicture;

std::vector<int> firstChannel(const Picture& picture) {
    std::vector<int> values;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            values.push_back(picture.row(y)[3 * x]);
        }
    }
    return values;
}

struct ResampleCase {
    const char* name;
    Picture source;
    int width, height;
    std::vector<int> expected;
};

class ResampleEdgeTest : public ::testing::TestWithParam<int> {
  protected:
    static std::vector<ResampleCase> cases() {
        std::vector<ResampleCase> list;
        list.push_back({"3x1 to 2x1", grayRows(3, 1, {10, 20, 30}), 2, 1, {13, 27}});
        // the last mean is 37.5 less the epsilon's share: it rounds down
        list.push_back({"4x1 to 3x1", grayRows(4, 1, {200, 100, 0, 50}), 3, 1, {175, 50, 37}});
        // the exact mean 101.5 lies just below after the epsilon, either way round
        list.push_back({"2x2 102|101", grayRows(2, 2, {102, 101, 102, 101}), 1, 1, {101}});
        list.push_back({"2x2 101|102", grayRows(2, 2, {101, 102, 101, 102}), 1, 1, {101}});
        list.push_back({"2x2 of 255", grayRows(2, 2, {255, 255, 255, 255}), 1, 1, {255}});
        list.push_back({"1x1 enlarged", grayRows(1, 1, {7}), 3, 2, {7, 7, 7, 7, 7, 7}});
        // a target pixel straddling two source pixels mixes them by coverage
        list.push_back({"2x1 to 3x1", grayRows(2, 1, {0, 90}), 3, 1, {0, 45, 90}});
        return list;
    }
};

TEST_P(ResampleEdgeTest, MatchesTheWorkedExamples) {
    const ResampleCase c = std::move(cases()[static_cast<std::size_t>(GetParam())]);
    const Picture reference = resampleReference(c.source, c.width, c.height);
    EXPECT_EQ(firstChannel(reference), c.expected) << c.name << " (reference)";
    for (SimdLevel level : testing::runnableSimdLevels()) {
        const Picture result = resample(c.source, c.width, c.height, level);
        ASSERT_EQ(result.width(), c.width);
        ASSERT_EQ(result.height(), c.height);
        EXPECT_EQ(firstChannel(result), c.expected)
            << c.name << " (" << simdLevelName(level) << ")";
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, ResampleEdgeTest, ::testing::Range(0, 7));

TEST(Shrink, SameSizeWithoutSharpeningGivesTheSourceBack) {
    const Picture source = randomPicture(37, 23, 11);
    EXPECT_EQ(Shrink(source, 37, 23, 0), source);
}

TEST(Shrink, WidensAPalettePictureAndLeavesTheSourceAlone) {
    Picture gray = Picture::palette(2, 1, {{10, 10, 10}, {200, 200, 200}});
    gray.bits()[0] = 0;
    gray.bits()[1] = 1;
    const Picture before = gray;
    const Picture result = Shrink(gray, 2, 1, 3);
    EXPECT_EQ(gray, before);
    EXPECT_EQ(result.format(), PixelFormat::Rgb24);
    EXPECT_EQ(result.colorAt(0, 0), (Rgb{10, 10, 10}));
    EXPECT_EQ(result.colorAt(1, 0), (Rgb{200, 200, 200}));
}

TEST(Shrink, NeverLeavesTheByteRangeOnExtremePictures) {
    // All-white pictures at awkward ratios: a sum of weights above the area
    // would wrap 255 to 0.
    for (auto [w, h, tw, th] :
         {std::tuple{1000, 7, 3, 2}, std::tuple{999, 999, 7, 13}, std::tuple{17, 3999, 16, 11}}) {
        Picture white = Picture::rgb(w, h);
        std::fill_n(white.bits(), white.byteCount(), 255);
        for (SimdLevel level : testing::runnableSimdLevels()) {
            const Picture result = resample(white, tw, th, level);
            for (std::size_t i = 0; i < result.byteCount(); ++i) {
                ASSERT_EQ(result.bits()[i], 255)
                    << w << "x" << h << " -> " << tw << "x" << th << " " << simdLevelName(level);
            }
        }
    }
}

// The fast resampler must agree with the plain extended-precision loop on
// every byte, whatever the ratio: shrinking, enlarging, one side each way,
// ratios near integers and pictures one pixel thin.
TEST(Resample, FastPathEqualsTheReferenceOnRandomPictures) {
    const std::vector<SimdLevel> levels = testing::runnableSimdLevels();
    std::mt19937 random(2024);
    auto side = [&](int max) {
        return 1 + static_cast<int>(random() % static_cast<unsigned>(max));
    };
    for (int round = 0; round < 300; ++round) {
        const int w = side(round < 100 ? 8 : 120);
        const int h = side(round < 100 ? 8 : 120);
        const int tw = side(round % 3 == 0 ? 2 * w : w);
        const int th = side(round % 3 == 0 ? 2 * h : h);
        const Picture source = randomPicture(w, h, static_cast<std::uint32_t>(round));
        const Picture expected = resampleReference(source, tw, th);
        for (SimdLevel level : levels) {
            ASSERT_EQ(resample(source, tw, th, level), expected)
                << w << "x" << h << " -> " << tw << "x" << th << " " << simdLevelName(level);
        }
    }
}

TEST(Resample, FastPathEqualsTheReferenceOnPhotoSizedRatios) {
    // 1 x 1 sums every row of the picture: more than fit in a 16-bit sum.
    const Picture source = testing::gradientPicture(1600, 1203);
    for (auto [tw, th] :
         {std::pair{160, 120}, std::pair{213, 160}, std::pair{1600, 1203}, std::pair{1599, 1202},
          std::pair{3999, 3007}, std::pair{8, 6}, std::pair{3, 2}, std::pair{1, 1}}) {
        const Picture expected = resampleReference(source, tw, th);
        for (SimdLevel level : testing::runnableSimdLevels()) {
            ASSERT_EQ(resample(source, tw, th, level), expected)
                << tw << "x" << th << " " << simdLevelName(level);
        }
    }
}

TEST(ResampleExactPath, AMeanOfExactlyAHalfIsRoundedToEvenTheDefinedWay) {
    // Every footprint's last row and column are cut by the epsilon, so only
    // the top left pixel of a 2 x 2 footprint counts whole; with zeros
    // elsewhere the mean is an exact half. Adding a half and truncating (the
    // fast rounding) would round 2.5 up; only the defined path, taken for
    // means this close to a half, rounds it to even.
    struct Case {
        int topLeft, expected;
    };
    for (const auto& [topLeft, expected] :
         {Case{10, 2}, Case{2, 0}, Case{18, 4}, Case{6, 2}, Case{14, 4}}) {
        const Picture source = grayRows(2, 2, {topLeft, 0, 0, 0});
        for (SimdLevel level : testing::runnableSimdLevels()) {
            EXPECT_EQ(resample(source, 1, 1, level).row(0)[0], expected)
                << topLeft << " " << simdLevelName(level);
        }
        EXPECT_EQ(resampleReference(source, 1, 1).row(0)[0], expected) << topLeft;
    }
}

}  // namespace
}  // namespace kobaru
