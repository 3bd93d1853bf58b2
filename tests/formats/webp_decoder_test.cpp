// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/webp_decoder.h"
#include "decode_checks.h"

#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/photo_decoder.h"
#include "core/base/photo_metadata.h"

#include "colour_profiles.h"
#include "pnm_files.h"
#include "tool_fixtures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::pnmOf;
using testing::randomSamples;
using testing::samePixels;
using testing::ToolFixtures;

constexpr int kWidth = 37;
constexpr int kHeight = 23;

// A picture with smooth parts, so lossy files are not all noise.
std::vector<std::uint16_t> gradientSamples(int width, int height, int channels) {
    std::vector<std::uint16_t> samples;
    const auto noise = randomSamples(static_cast<std::size_t>(width * height * channels), 40, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int base = c == 3 ? (x * 255) / (width - 1) : (x * 5 + y * 7 + c * 60) % 216;
                samples.push_back(
                    static_cast<std::uint16_t>(std::min(255, base + noise[samples.size()])));
            }
        }
    }
    return samples;
}

// The gradient picture as cwebp writes it with `options`, in out.webp.
QByteArray gradientWebp(const ToolFixtures& files, const char* options) {
    files.write(QStringLiteral("in.ppm"),
                pnmOf(gradientSamples(kWidth, kHeight, 3), kWidth, kHeight, 3));
    files.run(
        QStringLiteral("cwebp -quiet %1 in.ppm -o out.webp").arg(QString::fromUtf8(options)));
    return files.read(QStringLiteral("out.webp"));
}

Picture pictureOf(const std::vector<std::uint16_t>& rgb, int width, int height) {
    Picture picture = Picture::rgb(width, height);
    std::copy(rgb.begin(), rgb.end(), picture.bits());
    return picture;
}

// Lossy and lossless files against dwebp (the same library: exact).
TEST(WebpDecoder, DecodesEveryPixelAsDwebp) {
    for (const char* options : {"-q 80", "-q 30 -sharp_yuv", "-lossless"}) {
        SCOPED_TRACE(options);
        ToolFixtures files;
        files.write(QStringLiteral("in.ppm"),
                    pnmOf(gradientSamples(kWidth, kHeight, 3), kWidth, kHeight, 3));
        files.run(
            QStringLiteral("cwebp -quiet %1 in.ppm -o out.webp").arg(QString::fromUtf8(options)));
        const Picture expected = files.decodeBy(QStringLiteral("dwebp -quiet out.webp -ppm -o -"));
        EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("out.webp")), {}), expected));
    }
}

TEST(WebpDecoder, GivesLosslessPixelsAsTheyWere) {
    ToolFixtures files;
    const auto rgb = gradientSamples(kWidth, kHeight, 3);
    files.write(QStringLiteral("in.ppm"), pnmOf(rgb, kWidth, kHeight, 3));
    files.run(QStringLiteral("cwebp -quiet -lossless in.ppm -o out.webp"));
    EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("out.webp")), {}),
                           pictureOf(rgb, kWidth, kHeight)));
}

TEST(WebpDecoder, PutsAlphaOverWhite) {
    ToolFixtures files;
    const auto rgba = gradientSamples(kWidth, kHeight, 4);
    files.write(QStringLiteral("in.pam"), pnmOf(rgba, kWidth, kHeight, 4));
    files.run(QStringLiteral("cwebp -quiet -lossless -exact in.pam -o out.webp"));
    std::vector<std::uint16_t> expected;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int a = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            expected.push_back(
                static_cast<std::uint16_t>((a * rgba[i + c] + (255 - a) * 255 + 127) / 255));
        }
    }
    EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("out.webp")), {}),
                           pictureOf(expected, kWidth, kHeight)));
}

// An animation gives its first frame; one smaller than the canvas stands at
// its place on white.
TEST(WebpDecoder, GivesTheFirstFrameOfAnAnimationOnTheCanvas) {
    ToolFixtures files;
    const auto first = gradientSamples(kWidth, kHeight, 3);
    const auto second = randomSamples(first.size(), 255, 9);
    files.write(QStringLiteral("first.ppm"), pnmOf(first, kWidth, kHeight, 3));
    files.write(QStringLiteral("second.ppm"), pnmOf(second, kWidth, kHeight, 3));
    files.run(QStringLiteral("img2webp -lossless first.ppm second.ppm -o same.webp"));
    EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("same.webp")), {}),
                           pictureOf(first, kWidth, kHeight)));

    constexpr int kSmallWidth = 11;
    constexpr int kSmallHeight = 7;
    const auto small =
        randomSamples(static_cast<std::size_t>(kSmallWidth * kSmallHeight * 3), 255, 4);
    files.write(QStringLiteral("small.ppm"), pnmOf(small, kSmallWidth, kSmallHeight, 3));
    files.run(
        QStringLiteral("cwebp -quiet -lossless small.ppm -o small.webp && "
                       "cwebp -quiet -lossless second.ppm -o second.webp && "
                       "webpmux -frame small.webp +100+6+4 -frame second.webp +100+0+0 "
                       "-o placed.webp"));
    Picture expected = Picture::rgb(kWidth, kHeight);
    std::fill(expected.bits(), expected.bits() + expected.byteCount(), std::uint8_t{255});
    for (int y = 0; y < kSmallHeight; ++y) {
        for (int x = 0; x < kSmallWidth * 3; ++x) {
            expected.row(y + 4)[6 * 3 + x] =
                static_cast<std::uint8_t>(small[static_cast<std::size_t>(y * kSmallWidth * 3 + x)]);
        }
    }
    EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("placed.webp")), {}), expected));
}

// EXIF, XMP and the ICC profile of a file's chunks, written by other tools.
TEST(WebpDecoder, GivesExifXmpAndTheProfileOfItsChunks) {
    ToolFixtures files;
    files.write(QStringLiteral("in.ppm"),
                pnmOf(gradientSamples(kWidth, kHeight, 3), kWidth, kHeight, 3));
    // Made once: a profile's header holds the time it was made.
    const QByteArray profile = testing::wideGamutProfile();
    files.write(QStringLiteral("wide.icc"), profile);
    files.run(
        QStringLiteral("cwebp -quiet -q 90 in.ppm -o plain.webp && "
                       "webpmux -set icc wide.icc plain.webp -o out.webp && "
                       "exiftool -q -overwrite_original -Orientation#=6 "
                       "-Artist=Kobaru-Artist -XMP-dc:Title=Kobaru-Title out.webp"));
    const QByteArray webp = files.read(QStringLiteral("out.webp"));
    DecodeOptions options;
    options.saveMarkers = true;
    options.colour = ColourMode::Keep;
    const auto decoder = openPhotoDecoder(webp, options);
    EXPECT_EQ(decoder->orientation(), 6);
    EXPECT_EQ(decoder->colour().profile, profile);
    const auto markers = decoder->markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_TRUE(markers[0].data.startsWith(QByteArray("Exif\0\0", 6)));
    EXPECT_FALSE(markers[0].data.mid(6).startsWith(QByteArray("Exif\0\0", 6)));
    EXPECT_TRUE(markers[0].data.contains("Kobaru-Artist"));
    EXPECT_TRUE(markers[1].data.startsWith("http://ns.adobe.com/xap/1.0/"));
    EXPECT_TRUE(markers[1].data.contains("Kobaru-Title"));
    EXPECT_TRUE(readCarriedMetadata(markers).hasXmp());

    // Kept as they are, with their profile: the rows are dwebp's.
    const Picture expected = files.decodeBy(QStringLiteral("dwebp -quiet out.webp -ppm -o -"));
    EXPECT_TRUE(samePixels(decodePhoto(webp, options), expected));
}

TEST(WebpDecoder, RefusesADamagedFileAsABadWebpPicture) {
    ToolFixtures files;
    const QByteArray whole = gradientWebp(files, "-q 80");
    // The frame's bits spoiled after its header: the file's structure holds.
    QByteArray spoiled = whole;
    for (qsizetype i = 40; i < spoiled.size(); ++i) {
        spoiled[i] = static_cast<char>(0xFF);
    }
    for (const QByteArray& damaged : {whole.left(whole.size() / 2), whole.left(16), spoiled}) {
        EXPECT_TRUE(testing::refusedAs(damaged, FailureKind::BadPicture, QStringLiteral("WebP")));
    }
}

// A stop request and a memory limit too small for the frame both end the
// decode before any row.
TEST(WebpDecoder, StopsWhenAskedAndRefusesAFrameBeyondTheMemoryLimit) {
    ToolFixtures files;
    const QByteArray webp = gradientWebp(files, "-q 80");
    StopFlag stop;
    stop.request();
    DecodeOptions stopping;
    stopping.stop = &stop;
    EXPECT_THROW(decodePhoto(webp, stopping), ConversionStopped);
    DecodeOptions small;
    small.memoryLimit = kWidth * kHeight;  // the frame takes three times that
    EXPECT_TRUE(testing::refusedAs(webp, FailureKind::OutOfMemory, {}, small));
}

TEST(WebpDecoder, ConvertsToAJpegOfTheNewSize) {
    ToolFixtures files;
    EXPECT_EQ(testing::convertedSize(gradientWebp(files, "-q 80"), 18), QSize(18, 11));
}

// A frame beyond the whole-frame budget is libwebp's own scaling (dwebp
// -resize) by the least whole factor that brings it within, but never below
// the size asked for; within the budget, or where the size asked for leaves
// no room, the frame as it is.
TEST(WebpDecoder, ReducesAFrameBeyondTheBudgetNeverBelowTheSizeAskedFor) {
    struct Case {
        const char* cwebp;
        std::uint64_t budget;
        int leastWidth;
        int leastHeight;
        int width;  // decoded: kWidth x kHeight, or 19 x 12, 13 x 8, ...
        int height;
    };
    // The frame takes 37 x 23 x 3 = 2553 bytes.
    const Case cases[] = {
        {"-lossless", 1000, 1, 1, 19, 12},   // halved: 684 bytes
        {"-q 80", 1000, 1, 1, 19, 12},
        {"-lossless", 500, 1, 1, 13, 8},     // a third: 312 bytes
        {"-lossless", 500, 19, 1, 19, 12},   // no smaller than 19 wide
        {"-q 80", 500, 1, 9, 19, 12},        // nor than 9 high
        {"-lossless", 1000, 20, 1, kWidth, kHeight},
        {"-lossless", 2553, 1, 1, kWidth, kHeight},
    };
    ToolFixtures files;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cwebp << " budget " << c.budget << " least "
                                          << c.leastWidth << "x" << c.leastHeight);
        const QByteArray webp = gradientWebp(files, c.cwebp);
        DecodeOptions options;
        options.wholeFrameBudget = c.budget;
        const auto decoder = openWebpDecoder(webp, options);
        decoder->reduceToAtLeast(c.leastWidth, c.leastHeight);
        ASSERT_EQ(decoder->width(), c.width);
        ASSERT_EQ(decoder->height(), c.height);
        const Picture expected = files.decodeBy(
            c.width == kWidth ? QStringLiteral("dwebp -quiet out.webp -ppm -o -")
                              : QStringLiteral("dwebp -quiet out.webp -resize %1 %2 -ppm -o -")
                                    .arg(c.width)
                                    .arg(c.height));
        EXPECT_TRUE(samePixels(decodeWhole(*decoder), expected));
    }
}

// The conversion asks for the size it makes: a frame beyond the budget
// still comes to a JPEG of that size, turned or not.
TEST(WebpDecoder, ConvertsAFrameBeyondTheBudgetToTheChosenSize) {
    ToolFixtures files;
    const QByteArray webp = gradientWebp(files, "-lossless");
    for (const RotationMode rotation : {RotationMode::rmNone, RotationMode::rmRight90}) {
        ConversionSettings settings;
        settings.SizePos = SizeMode::smLongSide;
        settings.Size = 16;
        settings.Rotation = rotation;
        DecodeOptions options = conversionDecodeOptions(settings, nullptr);
        options.wholeFrameBudget = 100;  // even 16 x 10 (a factor of 2) is beyond it
        const auto decoder = openWebpDecoder(webp, options);
        const JpegDecoder written(convertDecoded(*decoder, settings, nullptr).bytes, {});
        EXPECT_EQ(decoder->width(), 19);  // reduced by 2 only: 3 would be 13 wide
        const bool turned = rotation != RotationMode::rmNone;
        EXPECT_EQ(QSize(written.width(), written.height()), turned ? QSize(10, 16) : QSize(16, 10));
    }
}

}  // namespace
}  // namespace kobaru
