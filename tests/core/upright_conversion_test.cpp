// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion of photos as cameras and phones write them: upright by their
// EXIF orientation, with their colour profile and, when asked, their metadata.
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_image.h"
#include "core/base/photo_metadata.h"
#include "core/pixels/picture_turn.h"
#include "core/run/target_size.h"
#include "photo_metadata_fixtures.h"
#include "shrink.h"
#include "test_pictures.h"

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

namespace kobaru {
namespace {

using namespace kobaru::testing;

// The fields not set here, such as the sharpness, quality and rotation, keep their defaults, so
// both sides of a byte comparison must be given the same settings.
ConversionSettings settingsFor(SizeMode side, int size, MetadataMode metadata) {
    ConversionSettings s;
    s.SizePos = side;
    s.Size = size;
    s.Metadata = metadata;
    return s;
}

// The defined pipeline on the picture turned by hand: what the tagged file
// must give byte for byte.
QByteArray convertedAfterTurning(const QByteArray& untagged, Turn turn,
                                 const ConversionSettings& s) {
    // The turn comes before the size is worked out, so the chosen side means the side as shown.
    // For 61 x 37 at width 23, no turn gives 23 x 14, a quarter turn 23 x 38.
    const Picture turned = turnPicture(decodePhoto(untagged, {}).toRgb24(), turn);
    const PictureSize size = TargetSize(turned.width(), turned.height(), s.SizePos, s.Size);
    // No markers are passed to the encoder, so the result can only match a conversion with
    // MetadataMode::None. s.Rotation isn't read either: the caller puts the whole turn into the
    // turn argument.
    return encodeJpeg(Shrink(turned, size.width, size.height, s.Sharp), encoderQuality(s.Quality),
                      s.Progressive);
}

// The size is known once the decoder is constructed; without start() no rows are read.
PictureSize sizeOf(const QByteArray& jpeg) {
    JpegDecoder decoder(jpeg, {});
    return {decoder.width(), decoder.height()};
}

// The decoder takes its options when it is constructed, so saveMarkers must be set first. The list
// is returned by value and outlives the temporary decoder.
std::vector<JpegMarker> markersOf(const QByteArray& jpeg) {
    DecodeOptions options;
    options.saveMarkers = true;
    return JpegDecoder(jpeg, options).markers();
}

// Unequal sides and random pixels let a wrong turn or a missing mirror show up in the bytes.
TEST(UprightConversionTest, EveryOrientationComesOutAsTheCameraShowsIt) {
    const QByteArray untagged = jpegOf(randomPicture(61, 37, 8));
    const ConversionSettings s = settingsFor(SizeMode::smHorizontal, 23, MetadataMode::None);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray tagged = withPhotoMetadata(untagged, {.orientation = orientation});
        const Turn turn = Turn::fromExifOrientation(orientation);
        EXPECT_EQ(convertedBytes(tagged, s), convertedAfterTurning(untagged, turn, s));
        // A photo whose orientation is only in its XMP turns the same.
        std::vector<JpegMarker> xmpOnly =
            photoMetadataMarkers({.orientation = orientation, .xmp = true});
        // This relies on the EXIF block being the first marker; in another order the orientation
        // would still be read from EXIF and the XMP path would go untested.
        xmpOnly.erase(xmpOnly.begin());
        EXPECT_EQ(convertedBytes(withMarkers(untagged, xmpOnly), s),
                  convertedAfterTurning(untagged, turn, s));
        // Ignoring the tag gives the stored picture, as before.
        ConversionSettings ignoring = s;
        ignoring.FollowOrientation = false;
        EXPECT_EQ(convertedBytes(tagged, ignoring), convertedBytes(untagged, ignoring));
    }
}

TEST(UprightConversionTest, APortraitTaggedSixGetsTheLongSideUpright) {
    // Stored 2048 x 1536 as the sensor reads it; shown 1536 x 2048.
    const QByteArray portrait =
        withPhotoMetadata(jpegOf(gradientPicture(2048, 1536)), {.orientation = 6});
    const QByteArray converted =
        convertedBytes(portrait, settingsFor(SizeMode::smLongSide, 160, MetadataMode::None));
    // 160 * 1536 / 2048 = 120. Measured on the stored sides, the result would be 160 x 120.
    EXPECT_EQ(sizeOf(converted), (PictureSize{120, 160}));
}

TEST(UprightConversionTest, TheUsersTurnComesAfterTheOrientation) {
    const QByteArray untagged = jpegOf(randomPicture(40, 30, 2));
    const QByteArray tagged = withPhotoMetadata(untagged, {.orientation = 6});
    ConversionSettings s = settingsFor(SizeMode::smLongSide, 40, MetadataMode::None);
    // Orientation 6 is itself a quarter turn clockwise, so the two make the half turn of
    // orientation 3, which the helper gets as one turn.
    s.Rotation = RotationMode::rmRight90;
    // A quarter turn clockwise twice: the stored picture upside down.
    EXPECT_EQ(convertedBytes(tagged, s),
              convertedAfterTurning(untagged, Turn::fromExifOrientation(3), s));
}

TEST(UprightConversionTest, ADamagedOrTruncatedExifBlockConvertsAsIfThereWereNone) {
    const QByteArray untagged = jpegOf(randomPicture(40, 30, 5));
    std::vector<JpegMarker> exif = photoMetadataMarkers({.orientation = 6});
    // The payload starts with the six bytes "Exif\0\0", then the TIFF header, whose last four
    // bytes, 10 to 13, are the IFD offset replaced below. Twenty bytes end before one whole IFD
    // entry. The explicit lengths keep the zero bytes, where a plain C string would stop.
    const QByteArray whole = exif.front().data;
    const std::pair<const char*, QByteArray> broken[] = {
        {"truncated", whole.left(20)},
        {"garbage IFD offset", whole.left(10) + QByteArray("\xFF\xFF\xFF\x7F", 4) + whole.mid(14)},
        {"header only", QByteArray("Exif\0\0", 6)},
    };
    for (const auto& [name, payload] : broken) {
        SCOPED_TRACE(name);
        const QByteArray tagged = withMarkers(untagged, {{0xE1, payload}});
        for (const MetadataMode metadata :
             {MetadataMode::None, MetadataMode::ColourProfile, MetadataMode::All}) {
            const ConversionSettings s = settingsFor(SizeMode::smLongSide, 20, metadata);
            // Had orientation 6 been followed, the size would be 15 x 20.
            EXPECT_EQ(sizeOf(convertedBytes(tagged, s)), (PictureSize{20, 15}));
        }
    }
}

TEST(UprightConversionTest, ColourProfileOnlyKeepsAProfileOfSeveralMarkers) {
    // One marker holds at most 65519 bytes of profile, so 150000 bytes test both splitting and
    // joining.
    const QByteArray profile = fakeIccProfile(150000);  // three APP2 markers
    const QByteArray source =
        withMarkers(withPhotoMetadata(jpegOf(gradientPicture(64, 48)), {.orientation = 1}),
                    iccProfileMarkers(profile));
    ConversionSettings s = settingsFor(SizeMode::smLongSide, 32, MetadataMode::ColourProfile);
    const QByteArray converted = convertedBytes(source, s);
    DecodeOptions options;
    options.saveMarkers = true;
    JpegDecoder decoder(converted, options);
    EXPECT_EQ(decoder.iccProfile(), profile);
    EXPECT_TRUE(savedMarkers(converted, 0xE1).empty()) << "no EXIF with the profile only";

    s.Metadata = MetadataMode::None;  // pixels only, as before
    // Equal bytes to a source without any markers prove that neither the profile nor the EXIF came
    // through.
    EXPECT_EQ(convertedBytes(source, s), convertedBytes(jpegOf(gradientPicture(64, 48)), s));
}

TEST(UprightConversionTest, AllKeepsTheMetadataUprightWithTheNewSizeAndNoThumbnail) {
    const QByteArray profile = fakeIccProfile(3000);
    const QByteArray source =
        withMarkers(withPhotoMetadata(jpegOf(gradientPicture(64, 48)), {.orientation = 6,
                                                                        .pixelWidth = 64,
                                                                        .pixelHeight = 48,
                                                                        .thumbnail = true,
                                                                        .xmp = true,
                                                                        .iptc = true}),
                    iccProfileMarkers(profile));
    const QByteArray converted =
        convertedBytes(source, settingsFor(SizeMode::smLongSide, 32, MetadataMode::All));
    // Stored 64 x 48 is shown as 48 x 64, so a long side of 32 gives 24 x 32.
    EXPECT_EQ(sizeOf(converted), (PictureSize{24, 32}));

    auto image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(converted.constData()),
                                  static_cast<long>(converted.size()));
    // Exiv2 fills its EXIF, XMP, IPTC and profile containers only here; before this call they are
    // empty.
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    // A missing key gives "(none)", so the check fails with a readable value and never
    // dereferences end().
    const auto value = [&](const char* key) {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string("(none)") : it->toString();
    };
    // The pixels are already turned; a tag still saying 6 would make viewers turn them again.
    EXPECT_EQ(value("Exif.Image.Orientation"), "1");
    EXPECT_EQ(value("Exif.Photo.PixelXDimension"), "24");
    EXPECT_EQ(value("Exif.Photo.PixelYDimension"), "32");
    EXPECT_EQ(value("Exif.Image.Make"), "Kobaru test");
    EXPECT_EQ(Exiv2::ExifThumbC(exif).copy().size_, 0);
    EXPECT_FALSE(image->xmpData().empty());
    EXPECT_FALSE(image->iptcData().empty());
    EXPECT_EQ(photoOrientation(markersOf(converted)), 1);
    // This must stop the test on failure, as the profile's pointer is dereferenced next.
    ASSERT_TRUE(image->iccProfileDefined());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image->iccProfile()->pData_),
                         image->iccProfile()->size_),
              profile);
}

}  // namespace
}  // namespace kobaru
