// SPDX-License-Identifier: GPL-3.0-or-later
#include "rotate_image.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using enum RotationMode;

// A 3 x 2 picture whose pixels are numbered 1..6 row by row.
Picture numbered() {
    // Each pixel has its own number, so no two modes can give the same rows by chance. The sides
    // differ too, so a turn that forgets to swap them shows.
    return testing::grayRows(3, 2, {1, 2, 3, 4, 5, 6});
}

// Reads the first of a pixel's three bytes, which is enough for a gray picture. The step of 3
// holds only for 24-bit rows: a palette picture stores one index byte per pixel.
int at(const Picture& p, int x, int y) {
    return p.row(y)[3 * x];
}

struct RotateCase {
    RotationMode mode;
    int width, height;
    std::vector<int> rows;  // the result, row by row
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << "mode " << static_cast<int>(c.mode);
}

class RotateImageTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(RotateImageTest, MovesEveryPixelWhereTheModeSays) {
    const RotateCase& c = GetParam();
    Picture picture = numbered();
    Picture& returned = RotateImage(c.mode, picture);
    // The same object must come back, turned in place, and not a copy.
    EXPECT_EQ(&returned, &picture);
    // ASSERT, because the loops below index the rows by the expected sides and a smaller picture
    // would be read past its end.
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    std::vector<int> rows;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            rows.push_back(at(picture, x, y));
        }
    }
    // For rmRight90 the left column, read upwards as 4 1, becomes the top row.
    EXPECT_EQ(rows, c.rows);
}

// 1 2 3
// 4 5 6
INSTANTIATE_TEST_SUITE_P(Modes, RotateImageTest,
                         ::testing::Values(RotateCase{rmRight90, 2, 3, {4, 1, 5, 2, 6, 3}},
                                           RotateCase{rmLeft90, 2, 3, {3, 6, 2, 5, 1, 4}},
                                           RotateCase{rm180, 3, 2, {6, 5, 4, 3, 2, 1}},
                                           RotateCase{rmFlipHorizontal, 3, 2, {3, 2, 1, 6, 5, 4}},
                                           RotateCase{rmFlipVertical, 3, 2, {4, 5, 6, 1, 2, 3}},
                                           RotateCase{rmNone, 3, 2, {1, 2, 3, 4, 5, 6}}));

TEST(RotateImage, InverseTurnsGiveTheStartingPicture) {
    // With sides of 7 and 4, a single quarter turn can't equal the start.
    const Picture start = testing::randomPicture(7, 4, 5);
    const std::vector<std::vector<RotationMode>> identities = {
        {rmRight90, rmRight90, rmRight90, rmRight90},
        {rmRight90, rmLeft90},
        {rm180, rm180},
        {rmFlipHorizontal, rmFlipHorizontal},
        {rmFlipVertical, rmFlipVertical}};
    for (const auto& modes : identities) {
        // A fresh copy for each list keeps one wrong turn from spoiling the next.
        Picture picture = start;
        for (RotationMode mode : modes) {
            RotateImage(mode, picture);
        }
        EXPECT_EQ(picture, start);
    }
}

TEST(RotateImage, APalettePictureKeepsItsGraysAndBecomes24Bit) {
    Picture gray = Picture::palette(2, 1, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}});
    // Indexes into the palette, not gray levels: the left pixel is 255 and the right one 128.
    gray.bits()[0] = 2;
    gray.bits()[1] = 1;
    Picture untouched = gray;
    // rmNone leaves even the format alone, while the real turn below widens the picture.
    RotateImage(rmNone, untouched);
    EXPECT_EQ(untouched.format(), PixelFormat::Palette8);

    RotateImage(rmRight90, gray);
    EXPECT_EQ(gray.format(), PixelFormat::Rgb24);
    EXPECT_EQ(gray.width(), 1);
    // Turning right puts the left pixel on top, so 255 comes before 128.
    EXPECT_EQ(gray.colorAt(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(gray.colorAt(0, 1), (Rgb{128, 128, 128}));
}

TEST(RotateImage, OnePixelIsUnchangedByEveryMode) {
    for (RotationMode mode : {rmRight90, rmLeft90, rm180, rmFlipHorizontal, rmFlipVertical}) {
        Picture picture = testing::grayRows(1, 1, {42});
        RotateImage(mode, picture);
        EXPECT_EQ(picture, testing::grayRows(1, 1, {42}));
    }
}

}  // namespace
}  // namespace kobaru
