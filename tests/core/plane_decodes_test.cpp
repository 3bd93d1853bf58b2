// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/base/core_pool.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/jpeg_decoder.h"
#include "core/pixels/picture_kernels.h"
#include "core/formats/progressive_scans.h"
#include "decode_checks.h"
#include "every_simd_level.h"
#include "reference_decode.h"
#include "test_pictures.h"
#include "use_cores.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kobaru {
namespace {

using namespace kobaru::testing;

constexpr int kMaxScans = 500;
constexpr int kMaxScanPasses = 16;

// A scan script that reads chroma before luma, gives every plane a DC scan of
// its own and refines luma between the chroma scans.
constexpr const char* kOddScript =
    "0: 0-0, 0, 1; 1: 0-0, 0, 1; 2: 0-0, 0, 1;\n"
    "2: 1-63, 0, 1; 1: 1-63, 0, 1;\n"
    "0: 1-5, 0, 2; 0: 6-63, 0, 2;\n"
    "0: 0-0, 1, 0; 1: 0-0, 1, 0; 2: 0-0, 1, 0;\n"
    "0: 1-63, 2, 1; 1: 1-63, 1, 0; 0: 1-63, 1, 0; 2: 1-63, 1, 0;\n";

struct Layout {
    std::string name;
    QStringList options;
};

std::vector<Layout> progressiveLayouts(const QString& script) {
    const QString progressive = QStringLiteral("-progressive");
    const QString sample = QStringLiteral("-sample");
    return {
        {"4:2:0", {progressive, sample, QStringLiteral("2x2")}},
        {"4:4:4", {progressive, sample, QStringLiteral("1x1")}},
        {"4:2:2", {progressive, sample, QStringLiteral("2x1")}},
        {"4:2:0 with restarts", {progressive, QStringLiteral("-restart"), QStringLiteral("2")}},
        {"chroma first, own DC scans", {QStringLiteral("-scans"), script}},
    };
}

// The decode from the top by one decoder: its one core is counted as busy.
Picture decodedAlone(const QByteArray& bytes, const DecodeOptions& options = {}) {
    UseCores one(1);
    const CorePool::Claim busy = one.pool().forConversion();
    return decodePhoto(bytes, one.options(options));
}

// The decode with a core to spare, which must read the file apart by planes.
Picture decodedApart(const QByteArray& bytes, const DecodeOptions& options) {
    const UseCores spare(8);
    JpegDecoder decoder(bytes, spare.options(options));
    decoder.start();
    EXPECT_TRUE(decoder.decodingPlanesApart());
    Picture apart = Picture::rgb(decoder.width(), decoder.height());
    decoder.readAll(apart);
    return apart;
}

class PlaneDecodesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        script_ = dir_.filePath(QStringLiteral("scans.txt"));
        writeFile(script_, kOddScript);
    }

    QTemporaryDir dir_;
    QString script_;
};

// Each file holds the scans of its planes, every marker between them, and
// both decode; files that cannot be cut cleanly are left whole.
TEST_F(PlaneDecodesTest, AProgressiveFileIsCutIntoItsLumaAndChromaScans) {
    const Picture picture = gradientPicture(320, 240);
    const QByteArray progressive = cjpegOf(picture, {QStringLiteral("-progressive")});
    const std::optional<PlaneScans> planes = splitScansByPlane(progressive, kMaxScans, kMaxScanPasses);
    ASSERT_TRUE(planes);
    // Every byte goes somewhere: the shared markers and DC scans twice.
    EXPECT_GT(planes->luma.size() + planes->chroma.size(), progressive.size());
    EXPECT_LT(planes->luma.size(), progressive.size());
    EXPECT_LT(planes->chroma.size(), progressive.size());
    EXPECT_TRUE(planes->luma.endsWith(QByteArray("\xFF\xD9", 2)));
    for (const QByteArray* file : {&planes->luma, &planes->chroma}) {
        DecodeOptions options;
        EXPECT_EQ(decodedAlone(*file, options).width(), 320);
    }
    const QByteArray eoi("\xFF\xD9", 2);
    QByteArray restartBetweenScans = progressive;
    restartBetweenScans.insert(progressive.indexOf(QByteArray("\xFF\xDA", 2), 200),
                               QByteArray("\xFF\xD0", 2));
    const std::pair<const char*, QByteArray> refused[] = {
        {"baseline", cjpegOf(picture, {})},
        {"grey", cjpegOf(picture, {QStringLiteral("-progressive"), QStringLiteral("-grayscale")})},
        {"arithmetic",
         cjpegOf(picture, {QStringLiteral("-progressive"), QStringLiteral("-arithmetic")})},
        {"cut short", progressive.left(progressive.size() * 2 / 3)},
        {"no end marker", progressive.left(progressive.size() - 2)},
        {"a restart marker between scans", restartBetweenScans},
        {"not a JPEG", QByteArray("GIF89a")},
    };
    for (const auto& [name, bytes] : refused) {
        EXPECT_FALSE(splitScansByPlane(bytes, kMaxScans, kMaxScanPasses)) << name;
    }
    EXPECT_FALSE(splitScansByPlane(progressive, 3, kMaxScanPasses)) << "more scans than allowed";
}

// libjpeg's own conversion of the planes it decoded, against the kernel of
// every level: a 4:4:4 picture of noise gives millions of Y, Cb, Cr triples.
TEST_F(PlaneDecodesTest, JoiningThePlanesIsLibjpegsConversionAtEveryLevel) {
    const QByteArray bytes =
        cjpegOf(randomPicture(1024, 512, 5), {QStringLiteral("-sample"), QStringLiteral("1x1")});
    const auto decodeAs = [&](int planes, int bytesPerPixel) {
        KobaruDecodeOptions options{};
        options.scale_denom = 1;
        options.planes = planes;
        KobaruJpegHeader header{};
        KobaruJpegStatus status{};
        KobaruJpegDecoder* decoder = kobaru_jpeg_decoder_open(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<size_t>(bytes.size()), &options, &header, &status);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(1024 * 512 * bytesPerPixel));
        EXPECT_TRUE(decoder != nullptr && kobaru_jpeg_decoder_start(decoder, &status));
        for (int y = 0; y < 512; ++y) {
            unsigned char* row = pixels.data() + static_cast<std::size_t>(y) * 1024 * bytesPerPixel;
            EXPECT_EQ(kobaru_jpeg_decoder_read(decoder, &row, 1, &status), 1);
        }
        kobaru_jpeg_decoder_close(decoder);
        return pixels;
    };
    const std::vector<std::uint8_t> luma = decodeAs(KOBARU_PLANES_LUMA, 1);
    const std::vector<std::uint8_t> ycc = decodeAs(KOBARU_PLANES_ALL, 3);
    const std::vector<std::uint8_t> rgb = decodeAs(KOBARU_PLANES_NONE, 3);
    std::vector<std::uint8_t> chroma(ycc.size() / 3 * 2);
    for (std::size_t i = 0; i < ycc.size() / 3; ++i) {
        chroma[2 * i] = ycc[3 * i + 1];
        chroma[2 * i + 1] = ycc[3 * i + 2];
    }
    for (const SimdLevel level : runnableSimdLevels()) {
        std::vector<std::uint8_t> joined(rgb.size());
        for (int y = 0; y < 512; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * 1024;
            pictureKernels(level).joinPlanes(luma.data() + at, chroma.data() + 2 * at,
                                             joined.data() + 3 * at, 1024);
        }
        EXPECT_TRUE(joined == rgb) << simdLevelName(level);
    }
}

// Noise, so that the chroma scans are worth a decoder of their own. With a
// core to spare the two decoders give the whole decode's picture, for
// every sampling, restarts, an odd order of scans, and the preview's quick
// decode at a fraction of the size.
TEST_F(PlaneDecodesTest, TwoDecodersGiveThePictureOfOne) {
    const Picture picture = randomPicture(900, 700, 3);
    for (const Layout& layout : progressiveLayouts(script_)) {
        const QByteArray bytes = cjpegOf(picture, layout.options);
        for (const DecodeScale scale :
             {DecodeScale::Full, DecodeScale::Half, DecodeScale::Eighth}) {
            DecodeOptions options;
            options.scale = scale;
            options.performance = scale == DecodeScale::Full ? DecodePerformance::BestQuality
                                                             : DecodePerformance::BestSpeed;
            SCOPED_TRACE(layout.name + " at 1/" + std::to_string(static_cast<int>(scale)));
            EXPECT_TRUE(decodedApart(bytes, options) == decodedAlone(bytes, options));
        }
    }
    // Where the memory holds both decodes but not every chroma row besides,
    // the chroma rows come through a ring of a few dozen rows instead: the
    // same picture, each decoder waiting for the other.
    const QByteArray photo = cjpegOf(picture, {QStringLiteral("-progressive")});
    DecodeOptions tight;
    const std::uint64_t decodeMemory = std::uint64_t{900} * 700 * 2 * 3;
    tight.memoryLimit = 2 * decodeMemory + 300 * 1024;  // every chroma row: 1.2 MB
    EXPECT_TRUE(decodedApart(photo, tight) == decodedAlone(photo));
    // A smooth picture's scans are light: reading the chroma ones apart
    // would save less than a second decoder costs.
    const UseCores spare(8);
    JpegDecoder smooth(cjpegOf(gradientPicture(900, 700), {QStringLiteral("-progressive")}),
                       spare.options());
    smooth.start();
    EXPECT_FALSE(smooth.decodingPlanesApart());
}

// Damage in one plane's scans, a file cut short and a bad table: the
// conversion with two decoders writes what one decoder writes, or fails as
// it fails.
TEST_F(PlaneDecodesTest, ADamagedFileConvertsOrFailsAsWithOneDecoder) {
    const QByteArray photo = cjpegOf(randomPicture(900, 700, 3), {QStringLiteral("-progressive")});
    const auto damagedAt = [&](qsizetype at, char value, int count) {
        QByteArray damaged = photo;
        for (qsizetype i = at; i < at + count; ++i) {
            damaged[i] = value;
        }
        return damaged;
    };
    const qsizetype lastScan = photo.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype firstTable = photo.indexOf(QByteArray("\xFF\xC4", 2));
    struct Source {
        const char* name;
        QByteArray bytes;
        bool apart;  // whether two decoders take it on
    };
    const Source sources[] = {
        {"photo", photo, true},
        {"garbage in the last scan", damagedAt(lastScan + 40, 0x33, 200), true},
        {"garbage in the middle", damagedAt(photo.size() / 2, 0x77, 100), true},
        {"a Huffman table of bogus counts", damagedAt(firstTable + 5, char(0xFF), 16), false},
        {"cut at four fifths", photo.left(photo.size() * 4 / 5), false},
        {"cut at a tenth", photo.left(photo.size() / 10), false},
    };
    ConversionSettings settings;
    settings.SizePos = SizeMode::smLongSide;
    settings.Size = 300;
    settings.Sharp = 2;
    for (const auto& [name, bytes, apart] : sources) {
        SCOPED_TRACE(name);
        ConversionOutcome alone;
        {
            const UseCores busy(1);
            alone = conversionOutcome(bytes, settings, busy.policy());
        }
        const UseCores spare(8);
        EXPECT_TRUE(conversionOutcome(bytes, settings, spare.policy()) == alone);
        try {
            JpegDecoder decoder(bytes, spare.options());
            decoder.start();
            EXPECT_EQ(decoder.decodingPlanesApart(), apart);
        } catch (const ConversionError&) {
            EXPECT_FALSE(apart);
        }
    }
}

}  // namespace
}  // namespace kobaru
