// SPDX-License-Identifier: GPL-3.0-or-later
// A photo decoded once and converted many times: every conversion writes the
// bytes the conversion of its file writes.
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/decoded_photo.h"
#include "core/base/stop_flag.h"
#include "tool_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using testing::ToolFixtures;

// Checks that one DecodedPhoto, converted many times through convertDecoded, gives the same bytes,
// quality and size-limit verdict as convertPhoto run afresh on the source bytes. The expected
// values are computed during the test by that direct conversion, so no reference pictures are
// stored. The sources are made by running convert and exiftool, which have to be installed.
// Settings that change the decode itself get a decode of their own, built from what
// conversionDecodeOptions derives from them. A damaged source or a stop request has to throw while
// the decode is being built.
ConversionSettings turned(RotationMode rotation) {
    ConversionSettings s;
    s.Rotation = rotation;
    return s;
}

// The options a sample dialog changes while the decode stays the same: the
// size and its side, the turn, sharpness, quality, progression, the
// file-size limit and how much metadata goes along.
std::vector<ConversionSettings> settingsOfOneDecode() {
    std::vector<ConversionSettings> all;
    all.push_back(ConversionSettings());
    all.push_back(turned(RotationMode::rmRight90));
    all.push_back(turned(RotationMode::rmLeft90));
    all.push_back(turned(RotationMode::rmFlipVertical));
    // With a size limit the final quality depends on the encoded length, which is why quality and
    // withinSizeLimit are compared as well as the bytes.
    ConversionSettings limited = turned(RotationMode::rmRight90);
    limited.Size = 400;
    limited.Quality = 95;
    limited.MaxFileSize = 5000;
    all.push_back(limited);
    ConversionSettings everything = turned(RotationMode::rm180);
    everything.SizePos = SizeMode::smFitBox;
    everything.Size = 90;
    everything.BoxHeight = 90;
    everything.Metadata = MetadataMode::All;
    everything.Sharp = 0;
    everything.Progressive = true;
    all.push_back(everything);
    // For the grey fixture, 37 percent of 250 is 92.5, so the sides need rounding and both paths
    // have to round alike.
    ConversionSettings percent;
    percent.SizePos = SizeMode::smScale;
    percent.Size = 37;
    percent.Metadata = MetadataMode::None;
    all.push_back(percent);
    return all;
}

PictureSize sizeOf(const QByteArray& jpeg) {
    const std::unique_ptr<PhotoDecoder> decoder = openPhotoDecoder(jpeg, {});
    return {decoder->width(), decoder->height()};
}

class DecodedPhotoTest : public ::testing::Test {
  protected:
    // Photos as other programs write them.
    QByteArray made(const QString& name, const QString& command) const {
        tools.run(command);
        return tools.read(name);
    }
    ToolFixtures tools;
};

TEST_F(DecodedPhotoTest, EveryConversionOfTheDecodeWritesTheFilesBytes) {
    const QString gradient = u"convert -size 300x200 gradient:red-blue -sampling-factor 2x2 "_s;
    const struct Fixture {
        const char* name;
        QByteArray bytes;
    } fixtures[] = {
        {"plain", made(u"plain.jpg"_s, gradient + u"-quality 90 plain.jpg"_s)},
        {"tagged 6",
         made(u"tagged.jpg"_s,
              gradient + u"tagged.jpg && exiftool -q -overwrite_original -Orientation#=6 "
                         u"-Artist=Someone tagged.jpg"_s)},
        {"grey progressive",
         made(u"grey.jpg"_s,
              u"convert -size 250x180 gradient:white-black -colorspace Gray -interlace JPEG "
              u"grey.jpg"_s)},
        {"png", made(u"photo.png"_s, u"convert -size 120x170 plasma:fractal -seed 3 photo.png"_s)},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        // One decode with the default options serves the whole list, so settingsOfOneDecode may
        // hold only settings that leave the decode options unchanged; FollowOrientation and Colour
        // keep their defaults there.
        const DecodedPhoto photo(fixture.bytes, conversionDecodeOptions(ConversionSettings()));
        int index = 0;
        for (const ConversionSettings& s : settingsOfOneDecode()) {
            SCOPED_TRACE(index++);
            // A new decoder is taken for this conversion and another for the size check below, so
            // neither starts from one already used.
            const std::unique_ptr<PhotoDecoder> decoder = photo.decoder();
            const EncodedPhoto fromFile = convertPhoto(fixture.bytes, s);
            const EncodedPhoto fromDecode = convertDecoded(*decoder, s);
            EXPECT_EQ(fromDecode.bytes, fromFile.bytes);
            EXPECT_EQ(fromDecode.quality, fromFile.quality);
            EXPECT_EQ(fromDecode.withinSizeLimit, fromFile.withinSizeLimit);
            EXPECT_EQ(convertedSize(*photo.decoder(), s), sizeOf(fromFile.bytes));
        }
    }
}

// Whatever changes the decode itself decodes apart, and still matches.
TEST_F(DecodedPhotoTest, ADecodeOfOtherOptionsMatchesItsOwnConversions) {
    const QByteArray tagged =
        made(u"tagged.jpg"_s, u"convert -size 200x120 gradient:yellow-navy tagged.jpg && "
                              u"exiftool -q -overwrite_original -Orientation#=8 tagged.jpg"_s);
    ConversionSettings ignoring = turned(RotationMode::rmRight90);
    ignoring.FollowOrientation = false;
    ConversionSettings srgb = turned(RotationMode::rmRight90);
    srgb.Colour = ColourMode::Srgb;
    for (const ConversionSettings& s : {ignoring, srgb}) {
        const DecodedPhoto photo(tagged, conversionDecodeOptions(s));
        EXPECT_EQ(convertDecoded(*photo.decoder(), s).bytes, convertedBytes(tagged, s));
    }
    // Orientation 8 then a right turn: upright again, the stored sides.
    ConversionSettings following = turned(RotationMode::rmRight90);
    // The stored picture is 200 by 120 and the result 160 by 96, both sides times 0.8. Were only
    // one of the two quarter turns applied, the result would be taller than wide.
    const DecodedPhoto photo(tagged, conversionDecodeOptions(following));
    EXPECT_EQ(convertedSize(*photo.decoder(), following), (PictureSize{160, 96}));
}

TEST_F(DecodedPhotoTest, TheDecodeFailsOrStopsAsTheFilesOwn) {
    const QByteArray photo = made(u"p.jpg"_s, u"convert -size 64x64 xc:red p.jpg"_s);
    const DecodeOptions options = conversionDecodeOptions(ConversionSettings());
    // The first quarter of the file is kept, so the data still begins as a JPEG and breaks off
    // later.
    EXPECT_THROW(DecodedPhoto(photo.first(photo.size() / 4).append("garbage"), options),
                 ConversionError);
    StopFlag stop;
    // Requested before the decode begins, so the outcome does not depend on timing.
    stop.request();
    DecodeOptions stopped = options;
    stopped.stop = &stop;
    EXPECT_THROW(DecodedPhoto(photo, stopped), ConversionStopped);
}

}  // namespace
}  // namespace kobaru
