// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/base/core_pool.h"
#include "core/formats/decoded_photo.h"
#include "core/formats/jpeg_decoder.h"
#include "core/pixels/picture_turn.h"
#include "core/formats/split_decode.h"
#include "decode_checks.h"
#include "reference_decode.h"
#include "split_at.h"
#include "test_pictures.h"

#include <string_view>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace kobaru {
namespace {

using namespace kobaru::testing;

constexpr int kWidth = 1200;
constexpr int kHeight = 1000;  // 1.2 megapixels: worth a second decoder

struct Layout {
    const char* name;
    QStringList options;
};

// Every way of sampling the colours libjpeg-turbo's own passing over treats
// differently (with and without vertical subsampling, bands of 8, 16 and 32
// rows), and restart markers.
const Layout kLayouts[] = {
    {"4:4:4", {QStringLiteral("-sample"), QStringLiteral("1x1")}},
    {"4:2:2", {QStringLiteral("-sample"), QStringLiteral("2x1")}},
    {"4:4:0", {QStringLiteral("-sample"), QStringLiteral("1x2")}},
    {"4:2:0", {QStringLiteral("-sample"), QStringLiteral("2x2")}},
    {"4:1:1", {QStringLiteral("-sample"), QStringLiteral("4x1")}},
    {"1x4", {QStringLiteral("-sample"), QStringLiteral("1x4")}},
    {"4:2:0 with restarts",
     {QStringLiteral("-sample"), QStringLiteral("2x2"), QStringLiteral("-restart"),
      QStringLiteral("3")}},
};

// The decode from the top on the calling thread alone: its one core is
// counted as busy, so none is spare. (Leaves no cores overridden.)
Picture decodedAlone(const QByteArray& bytes, const DecodeOptions& options = {}) {
    UseCores one(1);
    const CorePool::Claim busy = one.pool().forConversion();
    return decodePhoto(bytes, one.options(options));
}

// libjpeg-turbo 2.1 gets the rows wrong after two passes of which the first
// ends inside a band of MCUs (4:4:4 and 4:2:2 pictures): the decoder passes
// over whole bands only and leaves the rest for the next read, so that any
// sequence of passes gives the rows a decode from the top gives.
TEST(SplitDecodeTest, RowsAfterPassingOverAreTheRowsOfADecodeFromTheTop) {
    const Picture picture = gradientPicture(kWidth, kHeight);
    const std::vector<std::vector<int>> passes = {
        {7, 259}, {195, 116, 143, 138, 19}, {16, 16, 5}, {1}, {300, 0, 300}, {999}, {1000}};
    for (const Layout& layout : kLayouts) {
        const QByteArray bytes = cjpegOf(picture, layout.options);
        const Picture whole = decodedAlone(bytes);
        for (const std::vector<int>& sequence : passes) {
            SCOPED_TRACE(std::string(layout.name) + ", passes of " +
                         std::to_string(sequence.front()) + "... (" +
                         std::to_string(sequence.size()) + ")");
            JpegDecoder decoder(bytes, {});
            ASSERT_TRUE(decoder.passesOverRowsCheaply());
            decoder.start();
            int passed = 0;
            for (const int rows : sequence) {
                decoder.skipRows(rows);
                passed += rows;
                ASSERT_EQ(decoder.rowsRead(), passed);
            }
            std::vector<std::uint8_t> row(whole.stride());
            std::array<std::uint8_t*, 1> rows{row.data()};
            for (int y = passed; y < kHeight; ++y) {
                ASSERT_EQ(decoder.readRows(rows.data(), 1), 1);
                ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.row(y))) << "row " << y;
            }
            decoder.finish();
        }
    }
}

// Grey (a dithered palette), progressive files and other formats decode from
// the top only.
TEST(SplitDecodeTest, OnlyBaselineJpegOfThreeByteRowsIsDecodedInTwoParts) {
    const Picture picture = gradientPicture(kWidth, kHeight);
    EXPECT_TRUE(JpegDecoder(cjpegOf(picture, {}), {}).passesOverRowsCheaply());
    EXPECT_FALSE(
        JpegDecoder(cjpegOf(picture, {QStringLiteral("-progressive")}), {}).passesOverRowsCheaply());
    EXPECT_FALSE(
        JpegDecoder(cjpegOf(picture, {QStringLiteral("-grayscale")}), {}).passesOverRowsCheaply());
    const std::uint8_t ink[4] = {10, 200, 60, 30};
    EXPECT_TRUE(JpegDecoder(cmykJpeg(640, 480, ink, true), {}).passesOverRowsCheaply());
}

// A picture decoded whole with a core to spare: wherever the second decoder
// begins, the picture is the one decoded from the top.
TEST(SplitDecodeTest, APictureDecodedInTwoPartsIsTheDecodeFromTheTop) {
    const Picture picture = gradientPicture(kWidth, kHeight);
    std::vector<std::pair<std::string, QByteArray>> sources;
    for (const Layout& layout : kLayouts) {
        sources.emplace_back(layout.name, cjpegOf(picture, layout.options));
    }
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < ink.size(); ++i) {
        ink[i] = picture.bits()[i * 3 / 4];
    }
    sources.emplace_back("CMYK", jpegOfPixels(ink, kWidth, kHeight, 4, true));
    for (const auto& [name, bytes] : sources) {
        const Picture whole = decodedAlone(bytes);
        for (const int begin : {0, 1, 37, 512, 999}) {
            SCOPED_TRACE(name + " from row " + std::to_string(begin));
            const SplitAt split(begin);
            EXPECT_TRUE(decodePhoto(bytes, split.options()) == whole);
            EXPECT_EQ(split.laterPartsBegun(), 1);
        }
    }
    // The detail dialog's sample, decoded once for its conversions.
    {
        const auto& [name, bytes] = sources.front();
        const Picture whole = decodedAlone(bytes);
        const SplitAt split(640);
        EXPECT_TRUE(DecodedPhoto(bytes, split.options()).picture() == whole) << name;
        EXPECT_EQ(split.laterPartsBegun(), 1);
    }
    // The preview's quick decode at a fraction of the size too.
    DecodeOptions quick;
    quick.scale = DecodeScale::Half;
    quick.performance = DecodePerformance::BestSpeed;
    const QByteArray large = cjpegOf(gradientPicture(2 * kWidth, 2 * kHeight), {});
    const Picture wholeQuick = decodedAlone(large, quick);
    const SplitAt split(333);
    EXPECT_TRUE(decodePhoto(large, split.options(quick)) == wholeQuick);
    EXPECT_EQ(split.laterPartsBegun(), 1);
}

ConversionSettings settingsOf(int size, RotationMode rotation) {
    ConversionSettings s;
    s.SizePos = SizeMode::smLongSide;
    s.Size = size;
    s.Sharp = 3;
    s.Rotation = rotation;
    return s;
}

// A conversion whose later rows come from a second decoder writes the bytes,
// and fails with the failure, of one decoded on the converting thread alone,
// whether the damage lies before or after where the second decoder begins.
TEST(SplitDecodeTest, AConversionInTwoPartsWritesTheBytesAndFailuresOfOneDecode) {
    const QByteArray photo = cjpegOf(gradientPicture(kWidth, kHeight), {});
    const qsizetype scanEnd = photo.size() - 2;
    QByteArray damagedLow = photo;  // garbage entropy data four fifths down
    for (qsizetype i = scanEnd * 4 / 5; i < scanEnd * 4 / 5 + 64; ++i) {
        damagedLow[i] = static_cast<char>(0x5A);
    }
    QByteArray secondFrameAtTheEnd = photo;  // fails only when the decode is finished
    secondFrameAtTheEnd.insert(scanEnd, QByteArray::fromHex("ffc0000b08000800080111 00").left(13));
    const std::pair<const char*, QByteArray> sources[] = {
        {"photo", photo},
        {"damaged four fifths down", damagedLow},
        {"second frame header at the end", secondFrameAtTheEnd},
        {"cut at nine tenths", photo.left(photo.size() * 9 / 10)},
        {"cut at a tenth", photo.left(photo.size() / 10)},
    };
    const ConversionSettings settings[] = {settingsOf(160, RotationMode::rmNone),
                                           settingsOf(1600, RotationMode::rmNone),
                                           settingsOf(400, RotationMode::rmLeft90)};
    for (const auto& [name, bytes] : sources) {
        for (const ConversionSettings& s : settings) {
            ConversionOutcome alone;
            {
                const UseCores busy(1);
                alone = conversionOutcome(bytes, s, busy.policy());
            }
            // Only the later part meets the end of data that is cut short:
            // one decoder or two, the file is said to be cut short.
            EXPECT_EQ(alone.cutShort, std::string_view(name).starts_with("cut at nine"));
            for (const int begin : {1, 500, 999}) {
                SCOPED_TRACE(std::string(name) + " to " + std::to_string(s.Size) + " from row " +
                             std::to_string(begin));
                const SplitAt split(begin);
                EXPECT_TRUE(conversionOutcome(bytes, s, split.policy()) == alone);
                if (bytes.size() > photo.size() / 2) {  // the second decoder got as far
                    EXPECT_EQ(split.laterPartsBegun(), 1);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kobaru
