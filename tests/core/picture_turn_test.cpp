// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/picture_turn.h"
#include "core/formats/jpeg_decoder.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::grayRows;
using testing::jpegOf;
using testing::randomPicture;

// A 3 x 2 picture whose pixels are numbered 1..6 row by row.
Picture numbered() {
    return grayRows(3, 2, {1, 2, 3, 4, 5, 6});
}

// Reads byte 3 * x, so the picture must have three bytes per pixel; the other two channels go
// unchecked. The list keeps no row breaks, so callers compare the size separately.
std::vector<int> firstChannelRows(const Picture& p) {
    std::vector<int> values;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            values.push_back(p.row(y)[3 * x]);
        }
    }
    return values;
}

TEST(PictureTurnTest, EachExifOrientationShowsThePictureUpright) {
    // The stored picture 1 2 3 / 4 5 6 and what each orientation asks to show.
    struct Case {
        int orientation;
        int width, height;
        std::vector<int> shown;
    };
    // Orientations 5 to 8 swap the sides. Orientation 6 is a quarter turn clockwise: the left
    // column read upwards, 4 1, becomes the top row. 0 and 9 lie outside EXIF's 1 to 8 and must
    // leave the picture as stored.
    const Case cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}}, {0, 3, 2, {1, 2, 3, 4, 5, 6}},
        {9, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Picture shown = turnPicture(numbered(), Turn::fromExifOrientation(c.orientation));
        ASSERT_EQ(shown.width(), c.width);
        ASSERT_EQ(shown.height(), c.height);
        EXPECT_EQ(firstChannelRows(shown), c.shown);
    }
}

TEST(PictureTurnTest, TwoTurnsInARowAreTheirCombinedTurn) {
    // Unequal sides let a wrongly swapped width and height show.
    const Picture source = randomPicture(7, 4, 3);
    for (int first = 1; first <= 8; ++first) {
        for (int second = 1; second <= 8; ++second) {
            SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(second));
            const Turn a = Turn::fromExifOrientation(first);
            const Turn b = Turn::fromExifOrientation(second);
            // The order matters: on the numbered picture 2 then 6 shows 6 3 5 2 4 1, which is
            // orientation 7, but 6 then 2 shows 1 4 2 5 3 6, orientation 5.
            EXPECT_EQ(turnPicture(source, a.then(b)), turnPicture(turnPicture(source, a), b));
        }
    }
}

}  // namespace
}  // namespace kobaru
