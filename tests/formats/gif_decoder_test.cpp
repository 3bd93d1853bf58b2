// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/gif_decoder.h"
#include "decode_checks.h"

#include "core/base/conversion_error.h"
#include "core/formats/photo_decoder.h"
#include "format_fixtures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::FixtureFolder;

struct GifCase {
    const char* name;
    const char* command;  // makes f.gif of src.pam (37 x 23, 64 colours)
    int width;            // of the logical screen
    int height;
    bool localColours = false;  // then moved to the frame's own colour table
};

// The same picture with its colours in the frame's local colour table and
// the global one, still there, all black: a reader that takes the global
// table shows black. For files that have their image right after the global
// table, as pamtogif writes them.
QByteArray withLocalColours(const QByteArray& gif) {
    const int screenFlags = static_cast<uchar>(gif[10]);
    const int tableBytes = 3 << ((screenFlags & 7) + 1);
    const qsizetype image = 13 + tableBytes;
    EXPECT_EQ(gif[image], ',');
    const int imageFlags = static_cast<uchar>(gif[image + 9]) | 0x80 | (screenFlags & 7);
    return gif.left(13) + QByteArray(tableBytes, '\0') + gif.mid(image, 9) +
           QByteArray(1, static_cast<char>(imageFlags)) + gif.mid(13, tableBytes) +
           gif.mid(image + 10);
}

const GifCase kGifCases[] = {
    {"single", "pamtogif src.pam > f.gif", 37, 23},
    {"localColourTable", "pamtogif src.pam > f.gif", 37, 23, true},
    {"interlacedLocalColourTable", "pamtogif -interlace src.pam > f.gif", 37, 23, true},
    {"interlaced", "pamtogif -interlace src.pam > f.gif", 37, 23},
    // The colour nearest to grey becomes transparent.
    {"transparent", "pamtogif -transparent '#808080' src.pam > f.gif", 37, 23},
    {"interlacedTransparent", "pamtogif -interlace -transparent '#808080' src.pam > f.gif", 37,
     23},
    // The second frame, upside down, is never shown.
    {"animated", "convert -delay 20 src.pam \\( src.pam -flip \\) -loop 0 f.gif", 37, 23},
    {"frameSmallerThanScreen", "convert src.pam -page 50x40+6+9 f.gif", 50, 40},
    {"transparentFrameOnScreen",
     "convert src.pam -transparent \"$(convert src.pam -format '%[pixel:p{0,0}]' info:)\" "
     "-page 45x30+3+2 f.gif",
     45, 30},
};

class GifPixels : public ::testing::TestWithParam<GifCase> {};

// The first frame on its screen, white where nothing or a transparent pixel
// is: what ImageMagick makes of the first frame flattened on white.
TEST_P(GifPixels, AreTheFirstFrameOnAWhiteScreen) {
    const GifCase& c = GetParam();
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"), pamOf(testing::randomSamples(37, 23, 3, 255, 11, 64)));
    folder.run(QString::fromLatin1(c.command));
    const QByteArray gif = folder.read(QStringLiteral("f.gif"));
    ASSERT_FALSE(gif.isEmpty());

    const Picture decoded = decodePhoto(c.localColours ? withLocalColours(gif) : gif, {});
    EXPECT_EQ(decoded.width(), c.width);
    EXPECT_EQ(decoded.height(), c.height);
    testing::expectSamePixels(decoded,
                              testing::referenceOnWhite(folder, QStringLiteral("f.gif[0]")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GifPixels, ::testing::ValuesIn(kGifCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GifDecoder, RefusesDamagedFilesNamingTheFormat) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"), pamOf(testing::randomSamples(37, 23, 3, 255, 12, 64)));
    folder.run(QStringLiteral("pamtogif src.pam > f.gif"));
    const QByteArray gif = folder.read(QStringLiteral("f.gif"));
    // The screen and its colours, then the end: no image at all.
    const QByteArray noImage = gif.left(13 + 3 * 64) + QByteArray(1, ';');
    for (const QByteArray& bytes : {gif.left(gif.size() / 2), gif.left(8), noImage}) {
        EXPECT_TRUE(testing::refusedAs(bytes, FailureKind::BadPicture, QStringLiteral("GIF")));
    }
}

}  // namespace
}  // namespace kobaru
