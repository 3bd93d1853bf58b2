// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/png_decoder.h"
#include "decode_checks.h"

#include "colour_profiles.h"
#include "core/colour/colour_conversion.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/metadata/metadata_payloads.h"
#include "core/formats/photo_decoder.h"
#include "format_fixtures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::FixtureFolder;

constexpr int kWidth = 37;  // odd sides: no interlace pass or row is whole
constexpr int kHeight = 23;

struct PngCase {
    const char* name;
    int channels;     // of the samples written: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
    unsigned maxval;  // 255 or 65535
    const char* command;  // makes f.png of src.pam
    int depth;            // of the file's samples
};

// Every kind of PNG pixel, written by two unrelated programs.
const PngCase kPngCases[] = {
    {"rgb", 3, 255, "pamtopng src.pam > f.png", 8},
    {"rgba", 4, 255, "convert src.pam png32:f.png", 8},
    {"rgb16", 3, 65535, "pamtopng src.pam > f.png", 16},
    {"rgba16", 4, 65535, "convert src.pam png64:f.png", 16},
    {"paletteWithTransparency", 4, 255, "convert src.pam -colors 40 png8:f.png", 8},
    {"grey", 1, 255, "pamtopng src.pam > f.png", 8},
    {"grey2bit", 1, 3, "pamtopng src.pam > f.png", 8},
    {"greyAlpha", 2, 255, "pamtopng src.pam > f.png", 8},
    {"greyAlpha16", 2, 65535, "pamtopng src.pam > f.png", 16},
    {"interlacedRgba", 4, 255, "pamtopng -interlace src.pam > f.png", 8},
    {"interlacedRgb16", 3, 65535, "convert src.pam -interlace PNG png48:f.png", 16},
};

class PngPixels : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngPixels, AreTheReferenceDecodeOverWhite) {
    const PngCase& c = GetParam();
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, c.channels, c.maxval, 7)));
    folder.run(QString::fromLatin1(c.command));
    const QByteArray png = folder.read(QStringLiteral("f.png"));
    ASSERT_FALSE(png.isEmpty());

    const Picture decoded = decodePhoto(png, {});
    const bool alpha = c.channels % 2 == 0;
    testing::expectSamePixels(decoded,
                              folder.referenceOverWhite(QStringLiteral("f.png"), c.depth, alpha));
    // Grey comes out as palette indices, like a grey JPEG.
    EXPECT_EQ(decoded.format() == PixelFormat::Palette8, c.channels <= 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngPixels, ::testing::ValuesIn(kPngCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PngDecoder, TellsWhatAnInterlacedFileHoldsWhole) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 1)));
    folder.run(QStringLiteral("pamtopng src.pam > plain.png && pamtopng -interlace src.pam > "
                              "interlaced.png"));
    EXPECT_EQ(openPngDecoder(folder.read(QStringLiteral("plain.png")), {})->decodeMemory(), 0u);
    const auto interlaced = openPngDecoder(folder.read(QStringLiteral("interlaced.png")), {});
    EXPECT_GE(interlaced->decodeMemory(), std::uint64_t{kWidth} * kHeight * 3);

    DecodeOptions small;
    small.memoryLimit = 100;
    const auto refused = openPngDecoder(folder.read(QStringLiteral("interlaced.png")), small);
    try {
        refused->start();
        FAIL() << "an interlaced picture beyond the memory limit was decoded";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.failure().kind, FailureKind::OutOfMemory);
    }
}

TEST(PngDecoder, EndsWhenAskedToStop) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 8)));
    folder.run(QStringLiteral("pamtopng src.pam > plain.png && pamtopng -interlace src.pam > "
                              "interlaced.png"));
    StopFlag stop;
    stop.request();
    DecodeOptions options;
    options.stop = &stop;
    for (const QString& name : {QStringLiteral("plain.png"), QStringLiteral("interlaced.png")}) {
        EXPECT_THROW(decodePhoto(folder.read(name), options), ConversionStopped)
            << name.toStdString();
    }
}

// A damaged file is refused with libpng's words, never a crash or a picture
// with made-up rows.
TEST(PngDecoder, RefusesDamagedFilesNamingTheFormat) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 2)));
    folder.run(QStringLiteral("pamtopng src.pam > f.png"));
    const QByteArray png = folder.read(QStringLiteral("f.png"));
    QByteArray badHeaderCrc = png;
    badHeaderCrc[29] = static_cast<char>(badHeaderCrc[29] ^ 0x55);  // IHDR's CRC
    QByteArray badPixels = png;
    for (qsizetype i = 70; i < badPixels.size() - 20; ++i) {
        badPixels[i] = static_cast<char>(badPixels[i] ^ 0xA5);
    }
    for (const QByteArray& bytes : {png.left(png.size() / 2), png.left(20), badHeaderCrc, badPixels}) {
        EXPECT_TRUE(testing::refusedAs(bytes, FailureKind::BadPicture, QStringLiteral("PNG")));
    }
}

TEST(PngDecoder, GivesEXIFAndXMPAsJpegMarkersAndTheirOrientation) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 3)));
    folder.run(QStringLiteral(
        "pamtopng src.pam > f.png && exiftool -q -overwrite_original -Orientation#=6 "
        "-Artist=Kobaru -XMP-dc:Title=Sunrise f.png"));
    const QByteArray png = folder.read(QStringLiteral("f.png"));
    const QByteArray tiff = folder.run(QStringLiteral("exiftool -b -EXIF f.png"));
    ASSERT_FALSE(tiff.isEmpty());

    DecodeOptions options;
    options.saveMarkers = true;
    const auto decoder = openPngDecoder(png, options);
    EXPECT_EQ(decoder->orientation(), 6);
    namespace mp = metadata_payloads;
    const auto exif = mp::firstBody(decoder->markers(), mp::app1, mp::exifId);
    ASSERT_TRUE(exif.has_value());
    EXPECT_EQ(exif->toByteArray(), tiff);
    const auto xmp = mp::firstBody(decoder->markers(), mp::app1, mp::xmpId);
    ASSERT_TRUE(xmp.has_value());
    EXPECT_TRUE(xmp->toByteArray().contains("Sunrise"));

    // Without saveMarkers nothing is kept, and nothing turns the picture.
    const auto plain = openPngDecoder(png, {});
    EXPECT_TRUE(plain->markers().empty());
    EXPECT_EQ(plain->orientation(), 1);
}

// The iCCP profile is the source's colour: RGB keeps it (and its pixels),
// grey is converted to sRGB through it, as grey JPEGs are.
TEST(PngDecoder, UsesTheEmbeddedProfile) {
    // Made once: a profile made again may carry another creation time.
    const QByteArray wide = testing::wideGamutProfile();
    const QByteArray linearGrey = testing::linearGrayProfile();
    FixtureFolder folder;
    folder.write(QStringLiteral("wide.icc"), wide);
    folder.write(QStringLiteral("grey.icc"), linearGrey);
    folder.write(QStringLiteral("rgb.pam"), pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 4)));
    folder.write(QStringLiteral("grey.pam"), pamOf(testing::randomSamples(kWidth, kHeight, 1, 255, 5)));
    folder.run(QStringLiteral(
        "pamtopng rgb.pam > rgb.png && pamtopng grey.pam > grey.png && "
        "exiftool -q -overwrite_original '-ICC_Profile<=wide.icc' rgb.png && "
        "exiftool -q -overwrite_original '-ICC_Profile<=grey.icc' grey.png"));

    DecodeOptions options;
    options.colour = ColourMode::Keep;
    const QByteArray rgbPng = folder.read(QStringLiteral("rgb.png"));
    EXPECT_EQ(openPngDecoder(rgbPng, options)->colour().profile, wide);
    testing::expectSamePixels(decodePhoto(rgbPng, options),
                              folder.referenceOverWhite(QStringLiteral("rgb.png"), 8, false));

    const QByteArray greyPng = folder.read(QStringLiteral("grey.png"));
    const auto grey = openPngDecoder(greyPng, options);
    EXPECT_EQ(grey->colour().profile, srgbProfile());
    grey->start();
    const std::vector<Rgb> entries = grey->paletteEntries();
    ASSERT_EQ(entries.size(), 256u);
    std::vector<std::uint8_t> greys(256);
    for (std::size_t i = 0; i < greys.size(); ++i) {
        greys[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<std::uint8_t> srgb = testing::littleCmsToSrgb(linearGrey, greys, 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i], (Rgb{srgb[3 * i], srgb[3 * i + 1], srgb[3 * i + 2]})) << i;
    }
}

// Each pixel of `picture` (24-bit) reduced by `factor`: the mean of the
// block it covers, rounded, fewer pixels at the right and bottom edges.
Picture blockMeans(const Picture& picture, int factor) {
    const int width = (picture.width() + factor - 1) / factor;
    const int height = (picture.height() + factor - 1) / factor;
    Picture means = Picture::rgb(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                unsigned count = 0;
                for (int v = y * factor; v < std::min(picture.height(), (y + 1) * factor); ++v) {
                    for (int u = x * factor; u < std::min(picture.width(), (x + 1) * factor); ++u) {
                        sum += picture.row(v)[3 * u + c];
                        ++count;
                    }
                }
                means.row(y)[3 * x + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return means;
}

// An interlaced picture beyond the whole-frame budget is reduced as its
// passes come, by the least whole factor that brings it within, never below
// the size asked for; within the budget, and a file not interlaced (read a
// row at a time), the picture as it is.
TEST(PngDecoder, ReducesAnInterlacedPictureBeyondTheBudgetToBlockMeans) {
    struct Case {
        const char* name;
        int channels;
        const char* command;  // makes f.png of src.pam
        int leastWidth;
        int factor;  // expected
    };
    // Held whole, 37 x 23 pixels take 2553 bytes in RGB; reduced, 6 bytes a
    // pixel in RGB, 2 in grey: within 400 bytes at a factor of 4 (10 x 6) in
    // RGB, 3 (13 x 8) in grey.
    const Case cases[] = {
        {"rgb", 3, "convert src.pam -interlace PNG png24:f.png", 1, 4},
        {"rgba", 4, "pamtopng -interlace src.pam > f.png", 1, 4},
        {"rgb16", 3, "convert src.pam -depth 16 -interlace PNG png48:f.png", 1, 4},
        {"grey", 1, "pamtopng -interlace src.pam > f.png", 1, 3},
        {"rgbNoSmallerThan13Wide", 3, "pamtopng -interlace src.pam > f.png", 13, 3},
        {"rgbNoSmallerThanItself", 3, "pamtopng -interlace src.pam > f.png", 37, 1},
        {"notInterlaced", 3, "pamtopng src.pam > f.png", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        folder.write(QStringLiteral("src.pam"),
                     pamOf(testing::randomSamples(kWidth, kHeight, c.channels, 255, 5)));
        folder.run(QString::fromLatin1(c.command));
        DecodeOptions options;
        options.wholeFrameBudget = 400;
        const QByteArray png = folder.read(QStringLiteral("f.png"));
        const auto decoder = openPngDecoder(png, options);
        decoder->reduceToAtLeast(c.leastWidth, 1);
        const Picture reference =
            folder.referenceOverWhite(QStringLiteral("f.png"), 8, c.channels % 2 == 0);
        testing::expectSamePixels(decodeWhole(*decoder), blockMeans(reference, c.factor));
    }
}

TEST(PngDecoder, ConvertsToAJpegOfTheChosenSize) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"), pamOf(testing::randomSamples(300, 200, 4, 255, 6)));
    folder.run(QStringLiteral("convert src.pam png32:f.png"));
    EXPECT_EQ(testing::convertedSize(folder.read(QStringLiteral("f.png")), 150), QSize(150, 100));
}

}  // namespace
}  // namespace kobaru
