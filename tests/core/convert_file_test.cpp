// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/convert_file.h"
#include "core/base/conversion_error.h"
#include "core/base/core_pool.h"
#include "core/scaling/decoded_rows.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_image.h"
#include "core/pixels/sharpen.h"
#include "core/run/target_size.h"
#include "every_simd_level.h"
#include "reference_decode.h"
#include "rotate_image.h"
#include "shrink.h"
#include "split_at.h"
#include "test_pictures.h"
#include "use_cores.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <jerror.h>
#include <jpeglib.h>

#include <chrono>

namespace kobaru {
namespace {

using namespace kobaru::testing;

// The conversion the way it is defined, one whole picture after another:
// decode, turn, size, resample and sharpen, encode.
QByteArray convertedOneStepAtATime(const QByteArray& bytes, const ConversionSettings& s) {
    Picture picture = decodePhoto(bytes, {});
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
            EXPECT_EQ(convertedBytes(bytes, s), convertedOneStepAtATime(bytes, s));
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
        // a strip's short side raised to 8 is no enlarging; a picture below 8 stays
        {2000, 5, SizeMode::smLongSide, 160, {160, 8}},
        {6, 4, SizeMode::smLongSide, 160, {6, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const QByteArray bytes = jpegOf(gradientPicture(c.width, c.height));
        ConversionSettings s = plainSettings(c.side, c.size);
        const QByteArray enlarging = convertedBytes(bytes, s);
        s.NoEnlarge = true;
        const QByteArray kept = convertedBytes(bytes, s);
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
    Picture sharpened = decodePhoto(bytes, {});
    sharpen(sharpened, 4);
    EXPECT_EQ(convertedBytes(bytes, s), encodeJpeg(sharpened, s.Quality, false));
}

// A JPEG whose header claims `width` x `height`, whatever its data holds.
QByteArray withClaimedSize(QByteArray bytes, int width, int height) {
    qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0) {
        sof = bytes.indexOf(QByteArray("\xFF\xC2", 2));  // progressive
    }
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

std::optional<Failure> failureOf(const QByteArray& bytes, const ConversionSettings& s,
                                 const DecodePolicy& policy = {}) {
    try {
        convertPhoto(bytes, s, nullptr, policy);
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
        QString sides;
    };
    const Case cases[] = {
        // 4.2 gigapixels claimed by a file of a kilobyte or two.
        {"claimed 65000 x 65000", withClaimedSize(small, 65000, 65000),
         plainSettings(SizeMode::smLongSide, 160),
         QStringLiteral("65000 × 65000")},
        // One pixel over the limit.
        {"claimed 32769 x 32768", withClaimedSize(small, 32769, 32768),
         plainSettings(SizeMode::smLongSide, 160),
         QStringLiteral("32769 × 32768")},
        // A real picture whose short side is brought to 3999: the long side
        // would be 262 million pixels.
        {"65500 x 1 to short side 3999", jpegOf(randomPicture(65500, 1, 1)),
         plainSettings(SizeMode::smShortSide, 3999),
         QStringLiteral("261934500 × 3999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.bytes, c.settings),
                  Failure(FailureKind::PictureTooLarge, {}, 0, 0, c.sides));
    }
}

// The file up to the end of its first scan header: no picture data at all.
QByteArray headerOnly(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const int length = (static_cast<std::uint8_t>(jpeg[sos + 2]) << 8) |
                       static_cast<std::uint8_t>(jpeg[sos + 3]);
    return jpeg.left(sos + 2 + length);
}

// The file cut `fraction` of the way through its first scan's data (which
// ends at the first marker that is no stuffed byte or restart).
QByteArray cutInFirstScan(const QByteArray& jpeg, double fraction) {
    const qsizetype data = headerOnly(jpeg).size();
    qsizetype end = data;
    while (end + 1 < jpeg.size() &&
           !(jpeg[end] == '\xFF' && jpeg[end + 1] != 0 &&
             (static_cast<std::uint8_t>(jpeg[end + 1]) & 0xF8) != 0xD0)) {
        ++end;
    }
    return jpeg.left(data + static_cast<qsizetype>(fraction * static_cast<double>(end - data)));
}

TEST(ConvertFileTest, DataThatEndsLongBeforeThePictureFails) {
    const QByteArray photo = jpegOf(randomPicture(320, 480, 7));
    const QByteArray progressive = jpegOf(randomPicture(320, 480, 7), true);
    ASSERT_GT(photo.size(), 8 * 4096);  // cuts fall beyond the first block
    const int early = JERR_INPUT_EOF;
    const ConversionSettings s = plainSettings(SizeMode::smLongSide, 160);
    // No scan data at all is refused before the library starts.
    const int cutShort = -1;
    struct Case {
        const char* name;
        QByteArray bytes;
        int expected;  // the library's code; 0: converts, the missing part filled in
    };
    const Case cases[] = {
        // A header claiming a gigapixel over no data: it once ran for many
        // seconds and wrote a grey picture (its progressive twin took
        // gigabytes).
        {"header only, 32768 x 32768", withClaimedSize(headerOnly(photo), 32768, 32768), cutShort},
        {"progressive header only", withClaimedSize(headerOnly(progressive), 16384, 16384),
         cutShort},
        {"a tenth of the data", cutInFirstScan(photo, 0.1), early},
        {"a tenth of the first progressive scan", cutInFirstScan(progressive, 0.1), early},
        {"half of the data", cutInFirstScan(photo, 0.5), 0},
        {"progressive past its first scan", progressive.left(progressive.size() / 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Failure> failure = failureOf(c.bytes, s);
        if (c.expected == cutShort) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->kind, FailureKind::DataCutShort);
            continue;
        }
        EXPECT_EQ(failure ? failure->libraryCode : 0, c.expected);
        if (failure) {
            EXPECT_EQ(failure->kind, FailureKind::LibraryError);
        }
    }
}

// A photo whose data ends before its picture converts with the missing
// part filled in, and is said to be cut short; one that ends where it
// should, whatever follows it, is not. The file is read from disk as a run
// reads it.
TEST(ConvertFileTest, ACutShortPhotoConvertsAndIsSaidToBeCutShort) {
    const QByteArray photo = jpegOf(randomPicture(320, 480, 7));
    const QByteArray progressive = jpegOf(randomPicture(320, 480, 7), true);
    const QByteArray grey = cjpegOf(randomPicture(320, 480, 8), {QStringLiteral("-grayscale")});
    struct Case {
        const char* name;
        QByteArray bytes;
        bool cutShort;
    };
    const Case cases[] = {
        {"whole", photo, false},
        {"whole, zeros after its end", photo + QByteArray(100000, '\0'), false},
        {"whole progressive", progressive, false},
        {"no end marker", photo.left(photo.size() - 2), true},
        {"cut at half", cutInFirstScan(photo, 0.5), true},
        {"progressive cut past its first scan", progressive.left(progressive.size() / 2), true},
        {"grey cut at two thirds", grey.left(grey.size() * 2 / 3), true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const ConversionSettings s = plainSettings(SizeMode::smLongSide, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        const ConvertedFile converted = convertFile(path, s);
        EXPECT_EQ(converted.cutShort, c.cutShort);
        // The rule of old stays: the rest is the library's fill.
        EXPECT_EQ(converted.bytes, convertedBytes(c.bytes, s));
    }
}

TEST(ConvertFileTest, AFileAnotherProgramIsWritingIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.jpg"));
    writeFile(path, jpegOf(gradientPicture(16, 16)));
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Append));
    try {
        convertFile(path, plainSettings(SizeMode::smLongSide, 8));
        ADD_FAILURE() << "converted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.failure(), Failure(FailureKind::CannotOpen, path, EBUSY));
    }
}

// The work a file's scans ask for is bounded by its picture's size: 16
// passes over every block, a block costing its band of coefficients and 8
// more. A 24 x 16 picture at 4:2:0 has 10 blocks (720 a pass, 11520 in
// all); libjpeg's progression asks for 2074, and each repetition of its last
// scan (luma, coefficients 1 to 63) 6 x 71 = 426 more.
// Such a file is refused from its scan headers before it is decoded; one
// whose headers cannot be followed (a stray byte between two scans, which
// the library passes over) by the decode's own count.
TEST(ConvertFileTest, AProgressiveFileAskingForTooMuchWorkIsRefused) {
    const QByteArray progressive = jpegOf(gradientPicture(24, 16), true);
    const ConversionSettings s = plainSettings(SizeMode::smLongSide, 16);
    const auto withStrayByte = [](QByteArray jpeg) {
        const qsizetype firstScan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
        return jpeg.insert(jpeg.indexOf(QByteArray("\xFF\xDA", 2), firstScan + 2), 'x');
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool refused;
    };
    const Case cases[] = {
        {"as written", progressive, false},
        {"22 more", withRepeatedLastScan(progressive, 22), false},
        {"23 more", withRepeatedLastScan(progressive, 23), true},
        {"600 more", withRepeatedLastScan(progressive, 600), true},
        {"22 more behind a stray byte", withStrayByte(withRepeatedLastScan(progressive, 22)), false},
        {"23 more behind a stray byte", withStrayByte(withRepeatedLastScan(progressive, 23)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Failure> failure = failureOf(c.bytes, s);
        EXPECT_EQ(failure.has_value(), c.refused);
        if (failure) {
            EXPECT_EQ(failure->kind, FailureKind::TooManyScans);
        }
    }
}

// The deepest progression an 8-bit file can hold (every coefficient sent a
// bit at a time from bit 9 down) asks for about 11 passes: under the bound.
TEST(ConvertFileTest, TheDeepestRealProgressionIsNotRefused) {
    QString script;
    for (const char* components : {"0,1,2: 0-0", "0: 1-63", "1: 1-63", "2: 1-63"}) {
        script += QStringLiteral("%1, 0, 9;\n").arg(QLatin1StringView(components));
        for (int bit = 9; bit > 0; --bit) {
            script += QStringLiteral("%1, %2, %3;\n")
                          .arg(QLatin1StringView(components))
                          .arg(bit)
                          .arg(bit - 1);
        }
    }
    QTemporaryDir dir;
    const QString scripts = dir.filePath(QStringLiteral("scans.txt"));
    QFile file(scripts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    const Picture picture = randomPicture(64, 48, 3);
    const QByteArray deep = cjpegOf(picture, {QStringLiteral("-scans"), scripts});
    ASSERT_EQ(deep.count(QByteArray("\xFF\xDA", 2)), 40);
    const ConversionSettings s = plainSettings(SizeMode::smLongSide, 32);
    EXPECT_EQ(failureOf(deep, s), std::nullopt);
}

// `jpeg` with `count` APPn markers of `payload` bytes each right after SOI.
QByteArray withMarkers(const QByteArray& jpeg, int code, int count, int payload) {
    QByteArray marker(4 + payload, '\x5A');
    marker[0] = '\xFF';
    marker[1] = static_cast<char>(code);
    marker[2] = static_cast<char>((payload + 2) >> 8);
    marker[3] = static_cast<char>((payload + 2) & 0xFF);
    return jpeg.left(2) + marker.repeated(count) + jpeg.mid(2);
}

TEST(ConvertFileTest, AFileOfCountlessMarkersConvertsAtOnce) {
    // 100,000 empty APP1 markers once took half a minute (each saved marker
    // walked the list from its start); the deadline is generous on purpose,
    // the speed is measured in the benchmarks.
    const QByteArray bytes = withMarkers(jpegOf(gradientPicture(16, 8)), 0xE1, 100000, 0);
    for (const MetadataMode mode : {MetadataMode::ColourProfile, MetadataMode::All}) {
        ConversionSettings s;
        s.Metadata = mode;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(convertedBytes(bytes, s).isEmpty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

TEST(ConvertFileTest, TheSavedMarkersAreBoundedInNumberAndBytes) {
    const QByteArray small = jpegOf(gradientPicture(16, 8));
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t count;
        std::uint64_t payload;
    };
    const std::uint64_t big = 65533;
    const int bigOverBound = static_cast<int>(kMaxSavedMarkerBytes / big) + 20;
    const Case cases[] = {
        {"few", withMarkers(small, 0xE2, 3, 100), 3, 300},
        {"many one-byte", withMarkers(small, 0xE1, 100000, 1), kMaxSavedMarkers,
         kMaxSavedMarkers},
        {"many of 64 KB", withMarkers(small, 0xED, bigOverBound, static_cast<int>(big)),
         static_cast<std::size_t>(kMaxSavedMarkerBytes / big), kMaxSavedMarkerBytes / big * big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeOptions options;
        options.saveMarkers = true;
        JpegDecoder decoder(c.bytes, options);
        const std::vector<JpegMarker> markers = decoder.markers();
        std::uint64_t payload = 0;
        for (const JpegMarker& marker : markers) {
            payload += static_cast<std::uint64_t>(marker.data.size());
        }
        EXPECT_EQ(markers.size(), c.count);
        EXPECT_EQ(payload, c.payload);
        // The picture after the markers still decodes.
        Picture picture = Picture::rgb(decoder.width(), decoder.height());
        decoder.start();
        decoder.readAll(picture);
    }
}

TEST(ConvertFileTest, AStopRequestEndsTheConversion) {
    const QByteArray bytes = jpegOf(randomPicture(300, 200, 2));
    StopFlag stop;
    stop.request();
    EXPECT_THROW(convertedBytes(bytes, {}, &stop), ConversionStopped);
}

// The same file once with every core busy (decoded on the converting
// thread) and once with cores to spare (decoded ahead on a helper): the bytes
// and the failures must not tell them apart.
TEST(ConvertFileTest, DecodingAheadOnASpareCoreChangesNoByteAndNoFailure) {
    QByteArray damagedAtTheEnd = jpegOf(randomPicture(300, 500, 4));
    // A second frame header after the scan: the library fails only once every
    // row has been decoded, when the decode is finished.
    damagedAtTheEnd.insert(damagedAtTheEnd.size() - 2,
                           QByteArray::fromHex("ffc0000b08000800080111 00").left(13));
    const std::pair<const char*, QByteArray> sources[] = {
        {"rgb", jpegOf(randomPicture(640, 480, 21))},
        {"progressive", jpegOf(gradientPicture(500, 700), true)},
        {"gray", grayJpeg(300, 400, 77)},
        {"second frame header at the end", damagedAtTheEnd},
    };
    struct Setting {
        int size;
        int sharp;
        RotationMode rotation;
    };
    // A turned picture is read row by row too.
    const Setting settings[] = {{160, 3, RotationMode::rmNone},      {1000, 5, RotationMode::rmNone},
                                {1, 0, RotationMode::rmNone},        {499, 0, RotationMode::rmNone},
                                {160, 3, RotationMode::rmLeft90},    {499, 0, RotationMode::rm180}};
    for (const auto& [name, bytes] : sources) {
        for (const auto& [size, sharp, rotation] : settings) {
            ConversionSettings s = plainSettings(SizeMode::smLongSide, size);
            s.Sharp = sharp;
            s.Rotation = rotation;
            SCOPED_TRACE(std::string(name) + " to " + std::to_string(size) + " rotation " +
                         std::to_string(static_cast<int>(rotation)));
            QByteArray alone;
            std::optional<Failure> aloneFailure;
            {
                const UseCores busy(1);
                aloneFailure = failureOf(bytes, s, busy.policy());
                if (!aloneFailure) {
                    alone = convertPhoto(bytes, s, nullptr, busy.policy()).bytes;
                }
            }
            const UseCores spare(8);
            EXPECT_EQ(failureOf(bytes, s, spare.policy()), aloneFailure);
            if (!aloneFailure) {
                EXPECT_EQ(convertPhoto(bytes, s, nullptr, spare.policy()).bytes, alone);
            }
        }
    }
    const UseCores spare(8);
    EXPECT_TRUE(
        failureOf(damagedAtTheEnd, plainSettings(SizeMode::smLongSide, 100), spare.policy()));
}

// The kernels' level a conversion is given changes none of its bytes:
// resampled, sharpened, turned, and a progressive photo's planes joined.
TEST(ConvertFileTest, EveryKernelLevelWritesTheSameBytes) {
    const QByteArray photos[] = {jpegOf(randomPicture(900, 700, 5)),
                                 jpegOf(randomPicture(900, 700, 6), true)};
    ConversionSettings settings[2];
    settings[0].SizePos = SizeMode::smLongSide;
    settings[0].Size = 301;
    settings[0].Sharp = 3;
    settings[1] = settings[0];
    settings[1].Rotation = RotationMode::rmRight90;
    for (const QByteArray& photo : photos) {
        for (const ConversionSettings& s : settings) {
            UseCores cores(8);
            DecodePolicy policy = cores.policy();
            policy.simdLevel = SimdLevel::Scalar;
            const QByteArray scalar = convertPhoto(photo, s, nullptr, policy).bytes;
            for (const SimdLevel level : testing::runnableSimdLevels()) {
                policy.simdLevel = level;
                EXPECT_EQ(convertPhoto(photo, s, nullptr, policy).bytes, scalar)
                    << simdLevelName(level) << " rotation " << static_cast<int>(s.Rotation);
            }
        }
    }
}

// With a core to spare, a baseline photo of a megapixel or more is decoded
// in two parts at once, anything else ahead on a helper; with none, all on
// the converting thread. Which cores are spare is the test's (UseCores), and
// so is where the later part begins (SplitAt): left to the speeds measured
// on a loaded machine, the helper may rightly give up and decode ahead.
TEST(ConvertFileTest, ASpareCoreDecodesInTwoPartsOrAheadAndABusyOneDoesNot) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int cores;
        bool ahead;
        bool inTwoParts;
    };
    const QByteArray small = jpegOf(gradientPicture(200, 600));
    const QByteArray large = jpegOf(gradientPicture(1200, 1000));
    const QByteArray progressive = jpegOf(gradientPicture(1200, 1000), true);
    const Case cases[] = {
        {"small baseline, spare core", small, 8, true, false},
        {"large baseline, spare core", large, 8, false, true},
        {"large progressive, spare core", progressive, 8, true, false},
        {"large baseline, busy", large, 1, false, false},
        {"small baseline, busy", small, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture whole = [&] {
            UseCores one(1);
            const CorePool::Claim busy = one.pool().forConversion();
            return decodePhoto(c.bytes, one.options());
        }();
        SplitAt half(whole.height() / 2, c.cores);
        const CorePool::Claim converting = half.pool().forConversion();
        JpegDecoder decoder(c.bytes, half.options());
        decoder.start();
        DecodedRows rows(decoder);
        rows.prepare(3);
        for (int y = 0; y < whole.height(); ++y) {
            ASSERT_TRUE(std::equal(whole.row(y), whole.row(y) + whole.stride(), rows.row(y)))
                << "row " << y;
        }
        EXPECT_EQ(rows.decodingAhead(), c.ahead);
        EXPECT_EQ(rows.decodingInTwoParts(), c.inTwoParts);
        rows.finish();
    }
}

}  // namespace
}  // namespace kobaru
