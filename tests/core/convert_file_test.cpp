#include "core/convert_file.h"
#include "core/jpeg_decoder.h"
#include "core/jpeg_image.h"
#include "core/rotate_image.h"
#include "core/shrink.h"
#include "core/target_size.h"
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

TEST(ConvertFileTest, AStopRequestEndsTheConversion) {
    const QByteArray bytes = jpegOf(randomPicture(300, 200, 2));
    StopFlag stop;
    stop.request();
    EXPECT_THROW(convertJpeg(bytes, {}, &stop), ConversionStopped);
}

}  // namespace
}  // namespace kobaru
