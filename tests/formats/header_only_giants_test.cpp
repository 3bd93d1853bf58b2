// SPDX-License-Identifier: GPL-3.0-or-later
// Files whose headers claim a giant picture that their few bytes cannot
// hold are refused for what they are before anything of the picture's size
// is allocated, by the batch's conversion and the window's preview alike;
// real files of the most compressible kind (one flat colour) still pass.
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/base/least_data.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_image.h"
#include "decode_checks.h"
#include "format_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kobaru {
namespace {

using testing::FixtureFolder;

// Far less than any of the pictures claimed: a reader that allocated first
// would fail for memory, not for the cause.
constexpr std::uint64_t kMemoryLimit = std::uint64_t{256} << 20;

struct Giant {
    const char* file;  // under fuzz/regressions/
    FailureKind kind;
    const char* format;
};

const Giant kGiants[] = {
    {"fuzz_jpeg_decode/progressive-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg",
     FailureKind::DataCutShort, "JPEG"},
    {"fuzz_jpeg_decode/baseline-header-of-32768x32767-and-no-scan-data-decoded-whole.jpg",
     FailureKind::DataCutShort, "JPEG"},
    {"fuzz_bmp_decode/os2-header-of-26000x26000-and-no-rows-decoded-black.bmp",
     FailureKind::DataCutShort, "BMP"},
    {"fuzz_png_decode/interlaced-16-bit-rgba-16384x16384-allocated-before-its-data.png",
     FailureKind::DataCutShort, "PNG"},
    {"fuzz_gif_decode/frame-of-32768x32767-allocated-before-its-data.gif",
     FailureKind::DataCutShort, "GIF"},
    {"fuzz_tiff_decode/tile-of-65536x65536-over-16x16-allocated-whole.tif", FailureKind::BadPicture,
     "TIFF"},
    {"fuzz_heif_decode/grid-tiles-claiming-65535x65535-decoded-black.heic", FailureKind::BadPicture,
     "HEIF"},
};

// The file as a user has it: the harnesses' two bytes of settings dropped.
QByteArray regressionFile(const char* name) {
    QFile file(QStringLiteral(KOBARU_REGRESSIONS_DIR "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().mid(2);
}

class HeaderOnlyGiants : public ::testing::TestWithParam<Giant> {};

TEST_P(HeaderOnlyGiants, AreRefusedForTheirCauseBeforeThePictureIsAllocated) {
    const Giant& giant = GetParam();
    const QByteArray bytes = regressionFile(giant.file);
    ASSERT_FALSE(bytes.isEmpty());
    const QString format = QString::fromLatin1(giant.format);
    DecodeOptions limited;
    limited.memoryLimit = kMemoryLimit;
    EXPECT_TRUE(testing::refusedAs(bytes, giant.kind, format, limited));

    // The batch's conversion, whose only limit is the memory the system has.
    const testing::ConversionOutcome converted = testing::conversionOutcome(bytes, {});
    ASSERT_TRUE(converted.failure.has_value());
    EXPECT_EQ(converted.failure->kind, giant.kind) << converted.failure->detail.toStdString();
    EXPECT_EQ(converted.failure->format, format);

    // The window's preview: an eighth of the picture, as fast as it goes.
    PhotoImage preview;
    preview.setMemoryLimit(kMemoryLimit);
    preview.setScale(DecodeScale::Eighth);
    preview.setPerformance(DecodePerformance::BestSpeed);
    try {
        preview.loadFromBytes(bytes);
        (void)preview.picture();
        FAIL() << "the preview decoded " << giant.file;
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.failure().kind, giant.kind) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HeaderOnlyGiants, ::testing::ValuesIn(kGiants),
                         [](const auto& test) {
                             std::string name = test.param.format;
                             name += std::to_string(test.index);
                             return name;
                         });

// flat.ppm: a picture of `side` x `side` pixels of one grey.
void writeFlatPicture(const FixtureFolder& folder, int side) {
    QByteArray flat = "P6 " + QByteArray::number(side) + " " + QByteArray::number(side) + " 255\n";
    flat += QByteArray(3 * static_cast<qsizetype>(side) * side, '\x80');
    folder.write(QStringLiteral("flat.ppm"), flat);
}

struct FlatJpeg {
    const char* name;
    const char* command;  // makes f.jpg of a flat grey picture
};

// The least data real encoders write a block: two bits (a DC code and an
// end of block, or a DC code and a refinement bit in a progressive file).
const FlatJpeg kFlatJpegs[] = {
    {"greyBaseline", "cjpeg -grayscale flat.ppm > f.jpg"},
    {"greyOptimized", "cjpeg -grayscale -optimize flat.ppm > f.jpg"},
    {"greyProgressive", "cjpeg -grayscale -progressive flat.ppm > f.jpg"},
    {"colourOptimized", "cjpeg -optimize flat.ppm > f.jpg"},
    {"colourProgressive", "cjpeg -progressive flat.ppm > f.jpg"},
    {"colourImageMagick", "convert flat.ppm -quality 90 f.jpg"},
    {"greyImageMagickProgressive", "convert flat.ppm -colorspace Gray -interlace JPEG f.jpg"},
};

class FlatJpegs : public ::testing::TestWithParam<FlatJpeg> {};

TEST_P(FlatJpegs, PassTheLeastDataCheckWhileTheirHeaderAloneDoesNot) {
    FixtureFolder folder;
    writeFlatPicture(folder, 4000);
    folder.run(QString::fromLatin1(GetParam().command));
    const QByteArray jpeg = folder.read(QStringLiteral("f.jpg"));
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_NO_THROW(checkJpegData(jpeg));
    EXPECT_NO_THROW(openPhotoDecoder(jpeg, {}));

    // Cut right after the first scan's header: the picture cannot be there.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    const int scanHeaderLength =
        (static_cast<uchar>(jpeg[scan + 2]) << 8) | static_cast<uchar>(jpeg[scan + 3]);
    const QByteArray headerOnly = jpeg.left(scan + 2 + scanHeaderLength) + "\xFF\xD9";
    EXPECT_TRUE(testing::refusedAs(headerOnly, FailureKind::DataCutShort, QStringLiteral("JPEG")));
}

INSTANTIATE_TEST_SUITE_P(Encoders, FlatJpegs, ::testing::ValuesIn(kFlatJpegs),
                         [](const auto& test) { return std::string(test.param.name); });

// The other formats at their most compressible, by other programs, decode.
struct FlatPicture {
    const char* name;
    const char* command;  // makes f.<ext> of flat.ppm
    const char* file;
};

const FlatPicture kFlatPictures[] = {
    {"pngInterlaced16BitRgba", "convert flat.ppm -alpha on -depth 16 -interlace PNG PNG64:f.png",
     "f.png"},
    {"gif", "convert flat.ppm f.gif", "f.gif"},
    {"tiffDeflate", "convert flat.ppm -compress Zip f.tif", "f.tif"},
    {"tiffLzw", "convert flat.ppm -compress LZW f.tif", "f.tif"},
    {"tiffPackBits", "convert flat.ppm -compress RLE f.tif", "f.tif"},
    {"tiffTilesLargerThanThePicture",
     "convert flat.ppm -crop 20x12+0+0 +repage t.tif && "
     "tiffcp -t -w 256 -l 256 t.tif f.tif",
     "f.tif"},
    {"bmpOs2", "convert flat.ppm BMP2:f.bmp", "f.bmp"},
};

class FlatPictures : public ::testing::TestWithParam<FlatPicture> {};

TEST_P(FlatPictures, Decode) {
    FixtureFolder folder;
    writeFlatPicture(folder, 1500);
    folder.run(QString::fromLatin1(GetParam().command));
    const QByteArray bytes = folder.read(QString::fromLatin1(GetParam().file));
    ASSERT_FALSE(bytes.isEmpty());
    const Picture picture = decodePhoto(bytes, {});
    EXPECT_GT(picture.width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlatPictures, ::testing::ValuesIn(kFlatPictures),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kobaru
