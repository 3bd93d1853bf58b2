// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/tiff_decoder.h"
#include "decode_checks.h"

#include "core/colour/colour_conversion.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/photo_decoder.h"
#include "core/base/photo_metadata.h"

#include "colour_profiles.h"
#include "pnm_files.h"
#include "reference_decode.h"
#include "tiff_writer.h"
#include "tool_fixtures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using testing::pnmOf;
using testing::randomSamples;
using testing::samePixels;
using testing::ToolFixtures;

// Odd sides, so that neither strips, tiles nor bit packing come out even.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

QByteArray randomPnm(int channels, int maxval, std::uint32_t seed = 7) {
    const auto count = static_cast<std::size_t>(kWidth * kHeight * channels);
    return pnmOf(randomSamples(count, maxval, seed), kWidth, kHeight, channels, maxval);
}

struct TiffCase {
    const char* name;
    int channels;  // of the source picture in.pnm
    int maxval;
    // Makes out.tif from in.pnm (sh, in the fixtures' folder).
    const char* commands;
    // Writes the reference decode of out.tif to standard output as PNM.
    const char* reference = "tifftopnm -quiet out.tif";
};

void PrintTo(const TiffCase& c, std::ostream* os) {
    *os << c.name;
}

class TiffLayouts : public ::testing::TestWithParam<TiffCase> {};

// Every layout against another reader: netpbm's tifftopnm, or ImageMagick
// where tifftopnm changes sixteen-bit grey or truncates a colour map's
// sixteen-bit entries (the rows are then rounded from sixteen bits).
TEST_P(TiffLayouts, DecodesEveryPixelAsTifftopnm) {
    const TiffCase& c = GetParam();
    ToolFixtures files;
    files.write(QStringLiteral("in.pnm"), randomPnm(c.channels, c.maxval));
    files.run(QString::fromUtf8(c.commands));
    const QByteArray tiff = files.read(QStringLiteral("out.tif"));
    ASSERT_FALSE(tiff.isEmpty());

    const Picture decoded = decodePhoto(tiff, {});
    const Picture expected = files.decodeBy(QString::fromUtf8(c.reference));
    EXPECT_TRUE(samePixels(decoded, expected));
    EXPECT_EQ(decoded.format(), c.channels == 1 ? PixelFormat::Palette8 : PixelFormat::Rgb24);
}

INSTANTIATE_TEST_SUITE_P(
    Tiff, TiffLayouts,
    ::testing::Values(
        TiffCase{"rgb_lzw_strips", 3, 255,
                 "convert in.pnm -compress lzw -define tiff:rows-per-strip=4 out.tif"},
        TiffCase{"rgb_deflate_one_strip", 3, 255,
                 "convert in.pnm -compress none a.tif && tiffcp -c zip -r 100 a.tif out.tif"},
        TiffCase{
            "rgb_separate_planes", 3, 255,
            "convert in.pnm -compress none a.tif && tiffcp -p separate -c lzw -r 5 a.tif out.tif"},
        TiffCase{
            "rgb_tiled", 3, 255,
            "convert in.pnm -compress none a.tif && tiffcp -t -w 16 -l 16 -c zip a.tif out.tif"},
        TiffCase{"rgb_separate_tiled", 3, 255,
                 "convert in.pnm -compress none a.tif && "
                 "tiffcp -p separate -t -w 16 -l 32 a.tif out.tif"},
        TiffCase{"rgb_16_bit", 3, 65535, "convert in.pnm -depth 16 -compress zip out.tif"},
        TiffCase{"rgb_jpeg_ycbcr", 3, 255,
                 "convert in.pnm -compress none a.tif && tiffcp -c jpeg:90 -r 16 a.tif out.tif",
                 "tiff2rgba -c none out.tif rgba.tif && tifftopnm -quiet rgba.tif"},
        // Not read by rows of samples: through libtiff's RGBA interface.
        TiffCase{"ycbcr_uncompressed", 3, 255,
                 "convert in.pnm -colorspace YCbCr -compress none out.tif",
                 "tiff2rgba -c none out.tif rgba.tif && tifftopnm -quiet rgba.tif"},
        // Read a row at a time, converted by the RGBA interface's routine.
        TiffCase{"cielab_one_strip", 3, 255, "convert in.pnm -colorspace Lab -compress zip out.tif",
                 "tiff2rgba -c none out.tif rgba.tif && tifftopnm -quiet rgba.tif"},
        TiffCase{"cielab_strips", 3, 255,
                 "convert in.pnm -colorspace Lab -compress lzw -define tiff:rows-per-strip=4 "
                 "out.tif",
                 "tiff2rgba -c none out.tif rgba.tif && tifftopnm -quiet rgba.tif"},
        TiffCase{"grey_8_bit", 1, 255, "convert in.pnm -compress lzw out.tif"},
        TiffCase{"grey_16_bit", 1, 65535, "convert in.pnm -depth 16 out.tif",
                 "convert out.tif -depth 16 pgm:-"},
        TiffCase{"grey_1_bit_white_is_zero", 1, 255,
                 "convert in.pnm -threshold 50% a.pbm && pnmtotiff a.pbm > out.tif",
                 "tifftopnm -quiet out.tif | pnmdepth 255"},
        TiffCase{"grey_4_bit", 1, 255, "convert in.pnm -depth 4 out.tif"},
        TiffCase{"palette_4_bit", 3, 255,
                 "convert in.pnm -colors 12 -type Palette -depth 4 out.tif"},
        TiffCase{"palette_8_bit", 3, 255, "convert in.pnm -colors 200 -type Palette out.tif",
                 "convert out.tif -depth 16 ppm:-"}),
    [](const ::testing::TestParamInfo<TiffCase>& param) { return std::string(param.param.name); });

// Alpha goes over white by the exact rule, computed here from the source's
// own samples (ImageMagick writes them unassociated).
TEST(TiffDecoder, PutsUnassociatedAlphaOverWhite) {
    for (const int maxval : {255, 65535}) {
        SCOPED_TRACE(maxval);
        ToolFixtures files;
        const auto samples =
            randomSamples(static_cast<std::size_t>(kWidth * kHeight * 4), maxval, 11);
        files.write(QStringLiteral("in.pam"), pnmOf(samples, kWidth, kHeight, 4, maxval));
        files.run(QStringLiteral("convert in.pam -depth %1 -compress lzw out.tif")
                      .arg(maxval > 255 ? 16 : 8));
        Picture expected = Picture::rgb(kWidth, kHeight);
        const std::uint64_t full = static_cast<std::uint64_t>(maxval);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth * kHeight); ++i) {
            const std::uint64_t a = samples[4 * i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint64_t over =
                    (a * samples[4 * i + c] + (full - a) * full + full / 2) / full;
                expected.bits()[3 * i + c] =
                    static_cast<std::uint8_t>(maxval > 255 ? (over * 255 + 32767) / 65535 : over);
            }
        }
        EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("out.tif")), {}), expected));
    }
}

// Alpha samples as another reader gives them over white: associated
// (premultiplied) ones add the white the alpha leaves, c + 255 - a.
TEST(TiffDecoder, PutsAssociatedAndGreyAlphaOverWhite) {
    struct AlphaCase {
        const char* commands;
        bool associated;
        // Write the stored colours to standard output, the alpha to alpha.pgm.
        const char* reference;
    };
    for (const AlphaCase& c :
         {AlphaCase{"convert in.pnm -alpha set -channel A -fx 'i/w' -define tiff:alpha=associated "
                    "out.tif",
                    true, "tifftopnm -quiet -alphaout=alpha.pgm out.tif"},
          AlphaCase{"convert in.pnm -colorspace gray -alpha set -channel A -fx 'j/h' out.tif",
                    false,
                    "convert out.tif -alpha extract -depth 8 alpha.pgm && "
                    "convert out.tif -alpha off -depth 8 pgm:-"}}) {
        SCOPED_TRACE(c.commands);
        ToolFixtures files;
        files.write(QStringLiteral("in.pnm"), randomPnm(3, 255));
        files.run(QString::fromUtf8(c.commands));
        const Picture stored = files.decodeBy(QString::fromUtf8(c.reference));
        const Picture alpha = testing::pictureOfPnm(files.read(QStringLiteral("alpha.pgm")));
        ASSERT_FALSE(alpha.isEmpty());
        Picture expected = Picture::rgb(kWidth, kHeight);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth * kHeight * 3); ++i) {
            const int a = alpha.bits()[i];
            const int value = stored.bits()[i];
            expected.bits()[i] =
                static_cast<std::uint8_t>(c.associated ? std::min(255, value + 255 - a)
                                                       : (a * value + (255 - a) * 255 + 127) / 255);
        }
        EXPECT_TRUE(samePixels(decodePhoto(files.read(QStringLiteral("out.tif")), {}), expected));
    }
}

// Inks of a CMYK file written from raw samples, so the test knows them.
QByteArray cmykTiff(const ToolFixtures& files, const std::vector<std::uint8_t>& inks) {
    files.write(QStringLiteral("inks.raw"), QByteArray(reinterpret_cast<const char*>(inks.data()),
                                                       static_cast<qsizetype>(inks.size())));
    files.run(QStringLiteral("convert -size %1x%2 -depth 8 cmyk:inks.raw -compress lzw out.tif")
                  .arg(kWidth)
                  .arg(kHeight));
    return files.read(QStringLiteral("out.tif"));
}

std::vector<std::uint8_t> randomInks() {
    const auto samples = randomSamples(static_cast<std::size_t>(kWidth * kHeight * 4), 255, 5);
    return {samples.begin(), samples.end()};
}

TEST(TiffDecoder, TurnsInksWithoutAProfileToRgbByThePlainFormula) {
    ToolFixtures files;
    const auto inks = randomInks();
    Picture expected = Picture::rgb(kWidth, kHeight);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth * kHeight); ++i) {
        const int black = 255 - inks[4 * i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            expected.bits()[3 * i + c] =
                static_cast<std::uint8_t>(((255 - inks[4 * i + c]) * black + 127) / 255);
        }
    }
    DecodeOptions options;
    options.colour = ColourMode::Keep;
    EXPECT_TRUE(samePixels(decodePhoto(cmykTiff(files, inks), options), expected));
}

TEST(TiffDecoder, TurnsInksWithAProfileToSrgbByTheProfile) {
    ToolFixtures files;
    const auto inks = randomInks();
    cmykTiff(files, inks);
    const QByteArray profile = testing::cmykProfile();
    files.write(QStringLiteral("cmyk.icc"), profile);
    files.run(QStringLiteral("exiftool -q -overwrite_original '-ICC_Profile<=cmyk.icc' out.tif"));
    const QByteArray tiff = files.read(QStringLiteral("out.tif"));

    const std::vector<std::uint8_t> srgb = testing::littleCmsToSrgb(profile, inks, 4);
    Picture expected = Picture::rgb(kWidth, kHeight);
    std::copy(srgb.begin(), srgb.end(), expected.bits());
    DecodeOptions options;
    options.colour = ColourMode::Keep;
    const auto decoder = openPhotoDecoder(tiff, options);
    // Converted, so described by sRGB.
    EXPECT_EQ(decoder->colour().profile, srgbProfile());
    EXPECT_TRUE(samePixels(decodePhoto(tiff, options), expected));
}

// The Orientation tag turns nothing in the rows; EXIF and XMP come as the
// markers a JPEG file would have, without the TIFF's own layout tags.
TEST(TiffDecoder, GivesOrientationExifAndXmpWithUnturnedRows) {
    ToolFixtures files;
    files.write(QStringLiteral("in.pnm"), randomPnm(3, 255));
    files.run(
        QStringLiteral("convert in.pnm -compress lzw out.tif && exiftool -q -overwrite_original "
                       "-Orientation#=6 -Artist=Kobaru-Artist -XMP-dc:Title=Kobaru-Title out.tif"));
    const QByteArray tiff = files.read(QStringLiteral("out.tif"));
    DecodeOptions options;
    options.saveMarkers = true;
    const auto decoder = openPhotoDecoder(tiff, options);
    EXPECT_EQ(decoder->orientation(), 6);
    EXPECT_EQ(decoder->width(), kWidth);
    const auto markers = decoder->markers();
    EXPECT_EQ(photoOrientation(markers), 6);
    const CarriedMetadata carried = readCarriedMetadata(markers);
    EXPECT_TRUE(carried.hasExif());
    EXPECT_TRUE(carried.hasXmp());
    ASSERT_GE(markers.size(), 2u);
    EXPECT_TRUE(markers[0].data.startsWith(QByteArray("Exif\0\0II*\0", 10)));
    EXPECT_TRUE(markers[0].data.contains("Kobaru-Artist"));
    EXPECT_TRUE(markers[1].data.startsWith("http://ns.adobe.com/xap/1.0/"));
    EXPECT_TRUE(markers[1].data.contains("Kobaru-Title"));
    // The block, read by exiftool: the photo's tags, none of the TIFF's own
    // layout (it would describe strips that are not there).
    files.write(QStringLiteral("exif.tif"), markers[0].data.mid(6));
    EXPECT_EQ(files.runForOutput(QStringLiteral(
                  "exiftool -T -Artist -Orientation# -StripOffsets -BitsPerSample exif.tif")),
              QByteArray("Kobaru-Artist\t6\t-\t-\n"));

    const Picture expected = files.decodeBy(QStringLiteral("tifftopnm -quiet -orientraw out.tif"));
    EXPECT_TRUE(samePixels(decodePhoto(tiff, options), expected));
}

TEST(TiffDecoder, RefusesADamagedFileAsABadTiffPicture) {
    ToolFixtures files;
    files.write(QStringLiteral("in.pnm"), randomPnm(3, 255));
    files.run(QStringLiteral("convert in.pnm -compress lzw out.tif"));
    const QByteArray whole = files.read(QStringLiteral("out.tif"));
    // Cut in half, cut after the header, a header pointing past the end.
    QByteArray farDirectory = whole;
    farDirectory.replace(4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    for (const QByteArray& damaged : {whole.left(whole.size() / 2), whole.left(12), farDirectory}) {
        EXPECT_TRUE(testing::refusedAs(damaged, FailureKind::BadPicture, QStringLiteral("TIFF")));
    }
}

// A grey 4096 x 4096 picture in one strip of `compression` whose data the
// header says is there but the file does not hold: `present` bytes of it.
QByteArray stripClaimingMoreThanItHolds(std::uint16_t compression, int present) {
    testing::TiffWriter tiff(false);
    tiff.raw("II*\0", 4);
    tiff.u32(8);
    constexpr int kEntries = 8;
    const std::uint32_t dataAt = 8 + 2 + 12 * kEntries + 4;
    tiff.u16(kEntries);
    tiff.entry(256, 4, 1, 4096);  // width
    tiff.entry(257, 4, 1, 4096);  // height
    tiff.entry(258, 3, 1, 8);     // bits a sample
    tiff.entry(259, 3, 1, compression);
    tiff.entry(262, 3, 1, 1);              // black is zero
    tiff.entry(273, 4, 1, dataAt);         // the strip's offset
    tiff.entry(278, 4, 1, 4096);           // rows a strip
    tiff.entry(279, 4, 1, 4096u * 4096u);  // its byte count, as uncompressed
    tiff.u32(0);
    tiff.raw(QByteArray(present, '\x11'));
    return tiff.bytes();
}

TEST(TiffDecoder, RefusesStripsTooShortForThePictureBeforeAllocatingIt) {
    DecodeOptions small;
    small.memoryLimit = 8u << 20;  // less than the one strip of 16 MB
    // Uncompressed, deflated (at most 1032:1), packed in runs (64:1).
    for (const std::uint16_t compression : {1, 8, 32773}) {
        SCOPED_TRACE(compression);
        EXPECT_TRUE(testing::refusedAs(stripClaimingMoreThanItHolds(compression, 100),
                                       FailureKind::DataCutShort, QStringLiteral("TIFF"), small));
    }
}

// A stop request and a memory limit too small for one band both end the
// decode before any row.
TEST(TiffDecoder, StopsWhenAskedAndRefusesABandBeyondTheMemoryLimit) {
    ToolFixtures files;
    // One strip of each plane: a band is the whole picture, 360 000 bytes.
    files.run(
        QStringLiteral("convert -size 400x300 gradient:red-blue -depth 8 -compress none a.tif && "
                       "tiffcp -p separate -r 300 a.tif out.tif"));
    const QByteArray tiff = files.read(QStringLiteral("out.tif"));
    StopFlag stop;
    stop.request();
    DecodeOptions stopping;
    stopping.stop = &stop;
    EXPECT_THROW(decodePhoto(tiff, stopping), ConversionStopped);
    for (const std::uint64_t limit : {100'000u, 500u}) {
        SCOPED_TRACE(limit);
        DecodeOptions small;
        small.memoryLimit = limit;
        EXPECT_TRUE(testing::refusedAs(tiff, FailureKind::OutOfMemory, {}, small));
    }
}

TEST(TiffDecoder, ConvertsToAJpegOfTheNewSize) {
    ToolFixtures files;
    files.write(QStringLiteral("in.pnm"), randomPnm(3, 255));
    files.run(QStringLiteral("convert in.pnm -compress zip out.tif"));
    EXPECT_EQ(testing::convertedSize(files.read(QStringLiteral("out.tif")), 18), QSize(18, 11));
}

}  // namespace
}  // namespace kobaru
