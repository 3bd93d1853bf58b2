// SPDX-License-Identifier: GPL-3.0-or-later
// A turned picture is resampled in the source's orientation, a footprint of
// rows at a time, and only the result is turned: every byte must still be
// the one the whole turned picture, resampled, gives.
#include "core/pixels/picture_turn.h"
#include "core/scaling/resample.h"
#include "every_simd_level.h"
#include "resample_reference.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kobaru {
namespace {

using testing::grayRows;
using testing::randomPicture;

// The rows of a picture as a decoder hands them over: only as many rows as
// one footprint spans are kept, in a ring, and a row asked for after it left
// the ring is a fault (a resampling reading the source out of order would
// need the picture whole).
class RingRows : public ResampleSource {
  public:
    explicit RingRows(const Picture& picture) : picture_(picture) {}

    void prepare(int rowsAtOnce) override {
        slots_ = rowsAtOnce;
        ring_.assign(picture_.stride() * static_cast<std::size_t>(slots_), 0);
    }

    const std::uint8_t* row(int y) override {
        while (loaded_ <= y) {
            std::memcpy(slot(loaded_), picture_.row(loaded_), picture_.stride());
            ++loaded_;
        }
        if (y < loaded_ - slots_) {
            ADD_FAILURE() << "row " << y << " asked for after row " << loaded_ - 1;
        }
        return slot(y);
    }

  private:
    std::uint8_t* slot(int y) {
        return ring_.data() + picture_.stride() * static_cast<std::size_t>(y % slots_);
    }

    const Picture& picture_;
    std::vector<std::uint8_t> ring_;
    int slots_ = 1;
    int loaded_ = 0;
};

Picture resampledAsItComes(const Picture& source, Turn turn, int width, int height,
                           SimdLevel level) {
    RingRows rows(source);
    return resampleTurned(rows, source.width(), source.height(), turn, width, height, nullptr,
                          level);
}

// The picture turned whole, then resampled: how a turned picture was
// converted before, byte for byte the defined resampling.
Picture turnedThenResampled(const Picture& source, Turn turn, int width, int height) {
    return resample(turnPicture(source, turn), width, height);
}

TEST(ResampleTurnedTest, EveryTurnOfRandomPicturesGivesTheTurnedPicturesBytes) {
    const std::vector<SimdLevel> levels = testing::runnableSimdLevels();
    std::mt19937 random(22);
    auto side = [&](int max) {
        return 1 + static_cast<int>(random() % static_cast<unsigned>(max));
    };
    // Prime and odd sides, thin pictures and random ones; targets shrinking
    // by awkward ratios, keeping one side, and enlarging.
    std::vector<std::pair<int, int>> sources = {{1, 1},   {1, 13},  {17, 1},  {2, 3},
                                                {31, 29}, {61, 37}, {97, 89}, {128, 96}};
    for (int i = 0; i < 40; ++i) {
        sources.emplace_back(side(i < 20 ? 12 : 150), side(i < 20 ? 12 : 150));
    }
    for (std::size_t n = 0; n < sources.size(); ++n) {
        const auto [w, h] = sources[n];
        const Picture source = randomPicture(w, h, static_cast<std::uint32_t>(n));
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const Turn turn = Turn::fromExifOrientation(orientation);
            const int turnedWidth = turn.turnedWidth(w, h);
            const int turnedHeight = turn.turnedHeight(w, h);
            const std::pair<int, int> targets[] = {
                {side(turnedWidth), side(turnedHeight)},
                {std::max(1, turnedWidth / 3), std::max(1, turnedHeight / 7)},
                {turnedWidth, std::max(1, turnedHeight - 1)},
                {side(2 * turnedWidth), side(2 * turnedHeight)},
            };
            for (const auto& [tw, th] : targets) {
                const Picture expected = turnedThenResampled(source, turn, tw, th);
                for (SimdLevel level : levels) {
                    ASSERT_EQ(resampledAsItComes(source, turn, tw, th, level), expected)
                        << w << "x" << h << " orientation " << orientation << " -> " << tw << "x"
                        << th << " " << simdLevelName(level);
                }
            }
        }
    }
}

TEST(ResampleTurnedTest, MeansOnAHalfRoundAsInTheTurnedPicture) {
    // The epsilon trims only a footprint's far edges, so which source pixel
    // counts whole depends on the turn; and on exact halves the rounding
    // (to even) is decided by the defined sum alone. A single bright pixel
    // in a corner of 2 x 2 zeros puts the turned picture's mean on a half or
    // just below it, by where the turn takes the corner.
    struct Case {
        Picture source;
        int width, height;
    };
    std::vector<Case> cases;
    for (int value : {2, 6, 10, 14, 18, 255}) {
        cases.push_back({grayRows(2, 2, {value, 0, 0, 0}), 1, 1});
        cases.push_back({grayRows(2, 2, {0, value, 0, 0}), 1, 1});
        cases.push_back({grayRows(2, 2, {0, 0, value, 0}), 1, 1});
        cases.push_back({grayRows(2, 2, {0, 0, 0, value}), 1, 1});
        // One row: the half falls between two target pixels of unequal footprints.
        cases.push_back({grayRows(4, 1, {value, 0, 0, value}), 3, 1});
        cases.push_back({grayRows(3, 2, {value, 0, value, 0, value, 0}), 2, 1});
    }
    for (const Case& c : cases) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const Turn turn = Turn::fromExifOrientation(orientation);
            const int tw = turn.turnedWidth(c.width, c.height);
            const int th = turn.turnedHeight(c.width, c.height);
            const Picture expected = resampleReference(turnPicture(c.source, turn), tw, th);
            for (SimdLevel level : testing::runnableSimdLevels()) {
                ASSERT_EQ(resampledAsItComes(c.source, turn, tw, th, level), expected)
                    << "first row " << static_cast<int>(c.source.row(0)[0]) << ","
                    << static_cast<int>(c.source.row(0)[3]) << " of " << c.source.width() << "x"
                    << c.source.height() << " orientation " << orientation << " "
                    << simdLevelName(level);
            }
        }
    }
}

}  // namespace
}  // namespace kobaru
