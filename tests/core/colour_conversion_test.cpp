// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of CMYK, grey and wide-gamut sources against littleCMS's own
// conversion, and the profile each output carries.
#include "core/colour/colour_conversion.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"

#include "colour_profiles.h"
#include "photo_metadata_fixtures.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace kobaru {
namespace {

// Makes small JPEGs of four flat colour squares, converts them without scaling or sharpening, and
// reads back the middle pixel of each square and the embedded profile. The parameterised test
// takes littleCMS's result for the same colours as its reference and runs each source through
// three metadata modes. The other tests cover the edges: white paper, untouched RGB, no profile,
// and a profile that does not fit the pixels. Colours that went through JPEG are compared with a
// tolerance, while two outputs that should be coded alike must match exactly.
constexpr int kPatch = 16;  // whole MCUs, so each patch decodes flat
constexpr int kPatches = 4;

// The profile is held as a function, so it is built when a test asks for it and not when the list
// of cases is made.
struct ColourCase {
    const char* name;
    int channels;
    // True when 255 stands for no ink, as Adobe writes CMYK; false when 0 does.
    bool invertedCmyk;
    QByteArray (*profile)();
    std::vector<std::uint8_t> patches;  // kPatches pixels of `channels` bytes
    ColourMode mode;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

// The order matters: tests below take the Adobe CMYK case as the first, the grey one by index 2
// and the wide-gamut one as the last.
std::vector<ColourCase> colourCases() {
    const std::vector<std::uint8_t> inverted = {255, 255, 255, 255, 40,  230, 250, 255,
                                                150, 90,  200, 210, 60,  70,  80,  100};
    // The same inks in the other polarity: 40 becomes 215, and the first patch turns from four
    // times 255 into four zeros.
    std::vector<std::uint8_t> plain;
    for (const std::uint8_t v : inverted) {
        plain.push_back(static_cast<std::uint8_t>(255 - v));
    }
    return {
        {"cmyk_adobe", 4, true, testing::cmykProfile, inverted, ColourMode::Keep},
        {"cmyk_plain", 4, false, testing::cmykProfile, plain, ColourMode::Keep},
        {"gray_linear", 1, false, testing::linearGrayProfile, {0, 40, 128, 230}, ColourMode::Keep},
        {"cmyk_to_srgb", 4, true, testing::cmykProfile, inverted, ColourMode::Srgb},
        {"wide_gamut_to_srgb", 3, false, testing::wideGamutProfile,
         {200, 30, 30, 40, 180, 60, 50, 60, 190, 128, 128, 128}, ColourMode::Srgb},
    };
}

// The source: kPatches flat squares side by side, with `profile`.
QByteArray patchJpeg(const ColourCase& c, const QByteArray& profile) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kPatch; ++y) {
        for (int x = 0; x < kPatch * kPatches; ++x) {
            // The patch number times the channel count gives the first byte of the colour: with
            // four channels, x = 20 lies in patch 1 and reads from byte 4.
            const auto first = c.patches.begin() + (x / kPatch) * c.channels;
            pixels.insert(pixels.end(), first, first + c.channels);
        }
    }
    const QByteArray jpeg =
        testing::jpegOfPixels(pixels, kPatch * kPatches, kPatch, c.channels, c.invertedCmyk);
    // An empty profile means no ICC marker at all, not a marker with nothing in it.
    return profile.isEmpty() ? jpeg
                             : testing::withMarkers(jpeg, testing::iccProfileMarkers(profile));
}

// Converted at its own size, without sharpening, at quality 100.
QByteArray convertedAsIs(const QByteArray& jpeg, MetadataMode metadata, ColourMode colour) {
    ConversionSettings settings;
    // The width asked for is the source's own, 64, so no resampling mixes neighbouring patches.
    settings.SizePos = SizeMode::smHorizontal;
    settings.Size = kPatch * kPatches;
    settings.Sharp = 0;
    settings.Quality = 100;
    settings.Metadata = metadata;
    settings.Colour = colour;
    return convertedBytes(jpeg, settings);
}

// Markers have to be asked for before the decoder is made. The tests take an empty result as a
// file without a profile.
QByteArray profileOf(const QByteArray& jpeg) {
    DecodeOptions options;
    options.saveMarkers = true;
    JpegDecoder decoder(jpeg, options);
    return decoder.iccProfile();
}

// Gives three bytes for each patch, 12 in all, whatever the source's channels were. The pixel is
// taken from row 8 and column 16 * i + 8, so patch 1 is read at column 24, byte 72, well away from
// the edges where JPEG blurs one colour into the next.
std::vector<std::uint8_t> patchCentres(const QByteArray& jpeg) {
    const Picture picture = decodePhoto(jpeg, {});
    std::vector<std::uint8_t> centres;
    for (int i = 0; i < kPatches; ++i) {
        const std::uint8_t* pixel = picture.row(kPatch / 2) + 3 * (i * kPatch + kPatch / 2);
        centres.insert(centres.end(), pixel, pixel + 3);
    }
    return centres;
}

// Goes as far as the shorter list, and gives 0 if either is empty. A list of source patches can be
// compared with decoded centres only when it has three channels.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

// Serves the TEST_P below. The plain TESTs share the suite's name but not this class, so they have
// no parameter.
class ColourConversionTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourConversionTest, PixelsAreLittleCmsOwnAndTheProfileIsSrgb) {
    const ColourCase& c = GetParam();
    const QByteArray profile = c.profile();
    const QByteArray source = patchJpeg(c, profile);
    const std::vector<std::uint8_t> expected =
        testing::littleCmsToSrgb(profile, c.patches, c.channels, c.invertedCmyk);
    // The fixture must tell a managed decode from one that is not.
    const std::vector<std::uint8_t> unmanaged =
        patchCentres(convertedAsIs(patchJpeg(c, {}), MetadataMode::None, ColourMode::Keep));
    // The references lie more than 20 apart and the tolerance below is 3, so no output can pass
    // for both.
    ASSERT_GT(largestDifference(expected, unmanaged), 20);

    // The pixels must be converted in each mode, also when no profile is kept: without one, a
    // viewer has nothing to tell it that the numbers are not sRGB. CMYK and grey sources are
    // converted even under ColourMode::Keep.
    for (const MetadataMode metadata :
         {MetadataMode::None, MetadataMode::ColourProfile, MetadataMode::All}) {
        const QByteArray output = convertedAsIs(source, metadata, c.mode);
        EXPECT_LE(largestDifference(patchCentres(output), expected), 3)
            << static_cast<int>(metadata);
        const QByteArray carried = profileOf(output);
        if (metadata == MetadataMode::None) {
            EXPECT_TRUE(carried.isEmpty());
        } else {
            // The source's profile must not survive, as it would describe pixels that are no
            // longer there. That holds for the grey source too, whose output carries the RGB
            // profile.
            EXPECT_EQ(carried, srgbProfile());
            EXPECT_EQ(testing::profileColourSpace(carried), "RGB ");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ColourConversionTest, ::testing::ValuesIn(colourCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ColourConversionTest, AdobeCmykWithoutInkIsWhite) {
    // Independent of littleCMS: no ink on the paper must come out white.
    const ColourCase c = colourCases()[0];
    const auto centres = patchCentres(
        convertedAsIs(patchJpeg(c, testing::cmykProfile()), MetadataMode::ColourProfile,
                      ColourMode::Keep));
    // The first three bytes are the first patch, which is 255 in all four inverted channels.
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_GE(centres[static_cast<std::size_t>(channel)], 245);
    }
}

TEST(ColourConversionTest, KeepLeavesRgbPixelsAndTheirProfileAlone) {
    // The wide-gamut case. Its own mode is Srgb, but Keep is passed below, so its RGB patches can
    // be compared directly with the output.
    const ColourCase c = colourCases().back();
    const QByteArray profile = testing::wideGamutProfile();
    const QByteArray output =
        convertedAsIs(patchJpeg(c, profile), MetadataMode::ColourProfile, ColourMode::Keep);
    EXPECT_EQ(profileOf(output), profile);
    EXPECT_LE(largestDifference(patchCentres(output), c.patches), 3);
}

TEST(ColourConversionTest, WithoutAProfileSrgbOnlyTagsThePixels) {
    const ColourCase c = colourCases().back();
    const QByteArray source = patchJpeg(c, {});
    const QByteArray kept = convertedAsIs(source, MetadataMode::ColourProfile, ColourMode::Keep);
    const QByteArray tagged =
        convertedAsIs(source, MetadataMode::ColourProfile, ColourMode::Srgb);
    EXPECT_TRUE(profileOf(kept).isEmpty());
    EXPECT_EQ(profileOf(tagged), srgbProfile());
    // Exact, with no tolerance: tagging may add a profile but must not touch a pixel.
    EXPECT_EQ(patchCentres(tagged), patchCentres(kept));
    // Untagged, with nothing kept, the output is what it always was.
    EXPECT_EQ(convertedAsIs(source, MetadataMode::None, ColourMode::Srgb),
              convertedAsIs(source, MetadataMode::None, ColourMode::Keep));
}

TEST(ColourConversionTest, AProfileForOtherPixelsIsNeitherUsedNorCarried) {
    // A CMYK profile on an RGB file, an RGB one on a grey file.
    const ColourCase rgb = colourCases().back();
    const ColourCase gray = colourCases()[2];
    for (const auto& [c, profile] : {std::pair{rgb, testing::cmykProfile()},
                                     std::pair{gray, testing::wideGamutProfile()}}) {
        // The same pixels without any profile are the baseline; a profile that had been applied
        // would move the colours away from it.
        const QByteArray plain =
            convertedAsIs(patchJpeg(c, {}), MetadataMode::ColourProfile, ColourMode::Keep);
        const QByteArray output =
            convertedAsIs(patchJpeg(c, profile), MetadataMode::ColourProfile, ColourMode::Keep);
        EXPECT_TRUE(profileOf(output).isEmpty()) << c.name;
        EXPECT_EQ(patchCentres(output), patchCentres(plain)) << c.name;
    }
}

TEST(ColourConversionTest, SrgbProfileIsCompactAndReadable) {
    EXPECT_LT(srgbProfile().size(), 1024);
    EXPECT_EQ(testing::profileColourSpace(srgbProfile()), "RGB ");
    EXPECT_TRUE(profileDescribes(srgbProfile(), PixelLayout::Rgb));
    // The check goes by the kind of pixels, so a valid RGB profile is still turned down for CMYK.
    EXPECT_FALSE(profileDescribes(srgbProfile(), PixelLayout::Cmyk));
    // The same photo converted on another day gives the same bytes: the
    // header's date is fixed, not the clock's when the program started.
    const QByteArray date = srgbProfile().mid(24, 12);
    // Bytes 24 to 35 of an ICC header hold the creation time as six big-endian 16-bit numbers,
    // from the year down to the seconds.
    EXPECT_EQ(date, QByteArray::fromHex("07ea00010001000000000000"));
}

}  // namespace
}  // namespace kobaru
