#include "core/convert_file.h"
#include "core/conversion_error.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_image.h"
#include "core/sharpen.h"
#include "core/target_size.h"
#include "rotate_image.h"
#include "shrink.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

using namespace kobaru::testing;

// The conversion the way it is defined, one whole picture after another:
// decode, turn, size, resample and sharpen, encode.
QByteArray convertedOneStepAtATime(const QByteArray& bytes, const ConversionSettings& s) {
    Picture picture = decodeJpeg(bytes, {});
    RotateImage(s.Rotation, picture);
    const PictureSize size = TargetSize(picture.width(), picture.height(), s.SizePos, s.Size);
    return encodeJpeg(Shrink(picture, size.width, size.height, s.Sharp), encoderQuality(s.Quality),
                      s.Progressive);
}

TEST(ConvertFileTest, StreamingTheRowsGivesTheBytesOfTheWholePictureWay) {
    const std::uint8_t ink[4] = {10, 200, 60, 30};
    const std::pair<const char*, QByteArray> sources[] = {
        {"rgb", jpegOf(randomPicture(203, 97, 11))},
        {"progressive", jpegOf(gradientPicture(150, 211), true)},
        {"gray", grayJpeg(97, 64, 120)},
        {"cmyk", cmykJpeg(70, 45, ink, true)},
    };
    struct Setting {
        SizeMode side;
        int size;
        int sharp;
        RotationMode rotation;
    };
    const Setting settings[] = {
        {SizeMode::smLongSide, 16, 3, RotationMode::rmNone},
        {SizeMode::smShortSide, 333, 5, RotationMode::rmNone},  // enlarging
        {SizeMode::smHorizontal, 97, 0, RotationMode::rmNone},  // height unchanged for rgb
        {SizeMode::smVertical, 8, 1, RotationMode::rmRight90},
        {SizeMode::smLongSide, 51, 4, RotationMode::rmFlipVertical},
    };
    for (const auto& [name, bytes] : sources) {
        for (const Setting& setting : settings) {
            ConversionSettings s;
            s.SizePos = setting.side;
            s.Size = setting.size;
            s.Sharp = setting.sharp;
            s.Rotation = setting.rotation;
            s.Metadata = MetadataMode::None;
            SCOPED_TRACE(std::string(name) + " size " + std::to_string(setting.size) +
                         " rotation " + std::to_string(static_cast<int>(setting.rotation)));
            EXPECT_EQ(convertJpeg(bytes, s), convertedOneStepAtATime(bytes, s));
        }
    }
}

ConversionSettings plainSettings(SizeMode side, int size) {
    ConversionSettings s;
    s.SizePos = side;
    s.Size = size;
    s.Metadata = MetadataMode::None;
    return s;
}

PictureSize sizeOf(const QByteArray& jpeg) {
    JpegDecoder decoder(jpeg, {});
    return {decoder.width(), decoder.height()};
}

TEST(ConvertFileTest, NeverEnlargeKeepsTheSourcesSizeWhereEitherSideWouldGrow) {
    struct Case {
        int width, height;
        SizeMode side;
        int size;
        PictureSize expected;
    };
    const Case cases[] = {
        {100, 80, SizeMode::smLongSide, 3999, {100, 80}},
        {100, 800, SizeMode::smHorizontal, 200, {100, 800}},  // both sides would grow
        {300, 100, SizeMode::smShortSide, 120, {300, 100}},   // the short side grows
        {4000, 3000, SizeMode::smLongSide, 160, {160, 120}},  // shrinks as before
        {100, 80, SizeMode::smLongSide, 100, {100, 80}},      // the same size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const QByteArray bytes = jpegOf(gradientPicture(c.width, c.height));
        ConversionSettings s = plainSettings(c.side, c.size);
        const QByteArray enlarging = convertJpeg(bytes, s);
        s.NoEnlarge = true;
        const QByteArray kept = convertJpeg(bytes, s);
        EXPECT_EQ(sizeOf(kept), c.expected);
        if (c.expected.width < c.width) {
            EXPECT_EQ(kept, enlarging);
        }
    }
}

TEST(ConvertFileTest, AtItsOwnSizeAPictureIsOnlySharpened) {
    const QByteArray bytes = jpegOf(randomPicture(100, 80, 4));
    ConversionSettings s = plainSettings(SizeMode::smLongSide, 3999);
    s.NoEnlarge = true;
    s.Sharp = 4;
    Picture sharpened = decodeJpeg(bytes, {});
    sharpen(sharpened, 4);
    EXPECT_EQ(convertJpeg(bytes, s), encodeJpeg(sharpened, s.Quality, false));
}

// A JPEG whose header claims `width` x `height`, whatever its data holds.
QByteArray withClaimedSize(QByteArray bytes, int width, int height) {
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    bytes[sof + 5] = static_cast<char>(height >> 8);
    bytes[sof + 6] = static_cast<char>(height & 0xFF);
    bytes[sof + 7] = static_cast<char>(width >> 8);
    bytes[sof + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// A progressive JPEG with its last scan repeated: each repetition is one
// more scan for the decoder to work through.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int repetitions) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    return progressive.left(end) + scan.repeated(repetitions) + progressive.mid(end);
}

std::optional<Failure> failureOf(const QByteArray& bytes, const ConversionSettings& s) {
    try {
        convertJpeg(bytes, s);
    } catch (const ConversionError& e) {
        return e.failure();
    }
    return std::nullopt;
}

TEST(ConvertFileTest, PicturesNoDesktopToolNeedsAreRefusedBeforeAnythingIsMade) {
    const QByteArray small = jpegOf(gradientPicture(16, 8));
    ASSERT_LT(small.size(), 2000);
    struct Case {
        const char* name;
        QByteArray bytes;
        ConversionSettings settings;
    };
    const Case cases[] = {
        // 4.2 gigapixels claimed by a file of a kilobyte or two.
        {"claimed 65000 x 65000", withClaimedSize(small, 65000, 65000),
         plainSettings(SizeMode::smLongSide, 160)},
        // A real picture whose short side is brought to 3999: the long side
        // would be 262 million pixels.
        {"65500 x 1 to short side 3999", jpegOf(randomPicture(65500, 1, 1)),
         plainSettings(SizeMode::smShortSide, 3999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.bytes, c.settings), Failure(FailureKind::OutOfMemory));
    }
}

TEST(ConvertFileTest, AProgressiveFileWithEndlessScansIsStoppedWithTheLibrarysError) {
    const QByteArray progressive = jpegOf(gradientPicture(24, 16), true);
    const ConversionSettings s = plainSettings(SizeMode::smLongSide, 16);
    EXPECT_EQ(failureOf(withRepeatedLastScan(progressive, 400), s), std::nullopt);
    const std::optional<Failure> endless = failureOf(withRepeatedLastScan(progressive, 600), s);
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->kind, FailureKind::BadJpeg);
    EXPECT_NE(endless->jpegCode, 0);
}

TEST(ConvertFileTest, AStopRequestEndsTheConversion) {
    const QByteArray bytes = jpegOf(randomPicture(300, 200, 2));
    StopFlag stop;
    stop.request();
    EXPECT_THROW(convertJpeg(bytes, {}, &stop), ConversionStopped);
}

}  // namespace
}  // namespace kobaru
