// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bmp_decoder.h"
#include "decode_checks.h"

#include "core/conversion_error.h"
#include "core/photo_decoder.h"
#include "format_fixtures.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace kobaru {
namespace {

using testing::FixtureFolder;

constexpr int kWidth = 37;  // rows of 37 pixels are padded at every depth
constexpr int kHeight = 23;

struct BmpCase {
    const char* name;
    int channels;         // of the samples written: 3 RGB, 4 RGBA
    int colours;          // drawn from this many (0: any)
    const char* command;  // makes f.bmp of src.pam
    bool topDown;         // then stored top row first (a negative height)
};

const BmpCase kBmpCases[] = {
    {"rgb24", 3, 0, "ppmtobmp src.pam > f.bmp", false},
    {"rgb24TopDown", 3, 0, "ppmtobmp src.pam > f.bmp", true},
    {"rgb24ImageMagick", 3, 0, "convert src.pam BMP3:f.bmp", false},
    {"palette8", 3, 100, "ppmtobmp -bpp 8 src.pam > f.bmp", false},
    {"palette8TopDown", 3, 100, "ppmtobmp -bpp 8 src.pam > f.bmp", true},
    {"palette4", 3, 16, "ppmtobmp -bpp 4 src.pam > f.bmp", false},
    {"palette1", 3, 2, "ppmtobmp -bpp 1 src.pam > f.bmp", false},
    {"rgba32", 4, 0, "convert src.pam BMP:f.bmp", false},
};

// A bottom-up BMP turned into the same picture stored top-down: the height
// negated and the rows reversed (the header's fields read as the format
// places them).
QByteArray topDown(const QByteArray& bmp) {
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
    const qint64 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const qint32 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
    const int bits = qFromLittleEndian<quint16>(bytes + 28);
    const qint64 stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    QByteArray result = bmp;
    qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(result.data()) + 22);
    for (qint32 y = 0; y < height; ++y) {
        result.replace(pixelsAt + y * stride, stride,
                       bmp.mid(pixelsAt + (height - 1 - y) * stride, stride));
    }
    return result;
}

class BmpPixels : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpPixels, AreTheReferenceDecodeOverWhite) {
    const BmpCase& c = GetParam();
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, c.channels, 255, 21, c.colours)));
    folder.run(QString::fromLatin1(c.command));
    QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    ASSERT_FALSE(bmp.isEmpty());
    if (c.topDown) {
        bmp = topDown(bmp);
    }
    testing::expectSamePixels(decodePhoto(bmp, {}), folder.referenceOverWhite(
                                                        QStringLiteral("f.bmp"), 8, c.channels == 4));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpPixels, ::testing::ValuesIn(kBmpCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BmpDecoder, HoldsThePictureWholeAndRefusesWhatMemoryCannotHold) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"), pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 22)));
    folder.run(QStringLiteral("ppmtobmp src.pam > f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    EXPECT_EQ(openBmpDecoder(bmp, {})->decodeMemory(), std::uint64_t{kWidth} * kHeight * 3);
    DecodeOptions small;
    small.memoryLimit = 1000;
    const auto decoder = openBmpDecoder(bmp, small);
    try {
        decoder->start();
        FAIL() << "a picture beyond the memory limit was decoded";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.failure().kind, FailureKind::OutOfMemory);
    }
}

TEST(BmpDecoder, RefusesDamagedFilesNamingTheFormat) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"), pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 23)));
    folder.run(QStringLiteral("ppmtobmp src.pam > f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    QByteArray badDepth = bmp;
    badDepth[28] = 7;  // bits a pixel
    QByteArray noWidth = bmp;
    qToLittleEndian<qint32>(0, reinterpret_cast<uchar*>(noWidth.data()) + 18);
    for (const QByteArray& bytes : {bmp.left(30), badDepth, noWidth}) {
        EXPECT_TRUE(testing::refusedAs(bytes, FailureKind::BadPicture, QStringLiteral("BMP")));
    }
    EXPECT_TRUE(testing::refusedAs(bmp.left(bmp.size() / 2), FailureKind::DataCutShort,
                                   QStringLiteral("BMP")));
    QByteArray negativeWidth = bmp;
    qToLittleEndian<qint32>(-kWidth, reinterpret_cast<uchar*>(negativeWidth.data()) + 18);
    EXPECT_TRUE(testing::refusedAs(negativeWidth, FailureKind::InvalidSize));
}

TEST(BmpDecoder, SaysThatRunLengthCodedFilesAreNotRead) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 29, 100)));
    folder.run(QStringLiteral("convert src.pam -type Palette -compress RLE BMP3:f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    ASSERT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 30), 1u);  // RLE8
    EXPECT_TRUE(testing::refusedAs(bmp, FailureKind::Unsupported, QStringLiteral("BMP")));
}

}  // namespace
}  // namespace kobaru
