// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/file_size_limit.h"
#include "core/run/convert_file.h"
#include "photo_metadata_fixtures.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace kobaru {
namespace {

using namespace kobaru::testing;

// A stand-in encoder whose file grows with the quality: quality q gives
// 1000 + 10 q bytes, each byte holding q, and every call is counted.
struct GrowingEncoder {
    std::set<int> asked;
    int calls = 0;
    QByteArray operator()(int quality) {
        ++calls;
        asked.insert(quality);
        return QByteArray(1000 + 10 * quality, static_cast<char>(quality));
    }
};
qint64 sizeAt(int quality) {
    return 1000 + 10 * quality;
}

// Every set quality against every limit from below quality 1 to above the
// set one: the largest fitting quality at most the set one is found, in at
// most eight encodings, and the bytes are those of the quality reported.
TEST(FileSizeLimit, FindsTheLargestFittingQualityForEveryLimit) {
    for (int set : {0, 1, 2, 3, 50, 70, 99, 100}) {
        const int top = set < 1 ? 1 : set;
        for (qint64 limit = sizeAt(1) - 1; limit <= sizeAt(top) + 1; ++limit) {
            GrowingEncoder encoder;
            const LimitedEncoding got =
                encodeWithinSize(set, limit, [&](int q) { return encoder(q); });
            const int expected = std::min<qint64>(top, (limit - 1000) / 10);
            SCOPED_TRACE(::testing::Message() << "set " << set << " limit " << limit);
            if (expected >= 1) {
                EXPECT_TRUE(got.fits);
                EXPECT_EQ(got.quality, expected);
            } else {
                EXPECT_FALSE(got.fits);
                EXPECT_EQ(got.quality, 1);  // written at the lowest quality
                EXPECT_TRUE(encoder.asked.count(1));
            }
            EXPECT_EQ(got.bytes, QByteArray(sizeAt(got.quality), static_cast<char>(got.quality)));
            EXPECT_LE(encoder.calls, kMaxLimitEncodings);
            EXPECT_EQ(got.encodings, encoder.calls);
            EXPECT_LE(*encoder.asked.rbegin(), top);  // never above the set quality
        }
    }
}

TEST(FileSizeLimit, AFileThatFitsAtTheSetQualityIsEncodedOnce) {
    GrowingEncoder encoder;
    const LimitedEncoding got = encodeWithinSize(70, 1 << 20, [&](int q) { return encoder(q); });
    EXPECT_EQ(got.quality, 70);
    EXPECT_EQ(encoder.calls, 1);
}

ConversionSettings limited(int maxFileSize, MetadataMode metadata) {
    ConversionSettings s;
    s.Size = 240;
    s.Quality = 90;
    s.Metadata = metadata;
    s.MaxFileSize = maxFileSize;
    return s;
}

// A real conversion under a limit: the file fits, is exactly the conversion
// at the chosen quality without a limit (only the encoding was repeated),
// and one quality more would not have fitted. The colour profile counts.
TEST(FileSizeLimit, AConversionKeepsToItsLimitMetadataIncluded) {
    const QByteArray plain = jpegOf(randomPicture(400, 300, 7));
    const QByteArray withProfile =
        withMarkers(plain, iccProfileMarkers(fakeIccProfile(60000)));  // large metadata
    struct Case {
        const char* name;
        QByteArray source;
        MetadataMode metadata;
        int limit;
        bool fits;
    };
    const qint64 atNinety = convertedBytes(plain, limited(0, MetadataMode::None)).size();
    const Case cases[] = {
        {"roomy", plain, MetadataMode::None, static_cast<int>(atNinety), true},
        {"half", plain, MetadataMode::None, static_cast<int>(atNinety / 2), true},
        {"profile", withProfile, MetadataMode::ColourProfile,
         static_cast<int>(60000 + atNinety / 2), true},
        {"profile alone is over", withProfile, MetadataMode::ColourProfile, 59000, false},
        {"unreachable", plain, MetadataMode::None, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConversionSettings s = limited(c.limit, c.metadata);
        const EncodedPhoto got = convertPhoto(c.source, s);
        EXPECT_EQ(got.withinSizeLimit, c.fits);
        ConversionSettings at = s;
        at.MaxFileSize = 0;
        at.Quality = got.quality;
        EXPECT_EQ(got.bytes, convertedBytes(c.source, at));
        if (!c.fits) {
            EXPECT_EQ(got.quality, 1);
            EXPECT_GT(got.bytes.size(), c.limit);
            continue;
        }
        EXPECT_LE(got.bytes.size(), c.limit);
        if (got.quality < s.Quality) {
            at.Quality = got.quality + 1;
            EXPECT_GT(convertedBytes(c.source, at).size(), c.limit);
        }
    }
}

}  // namespace
}  // namespace kobaru
