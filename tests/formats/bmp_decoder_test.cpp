// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/bmp_decoder.h"
#include "decode_checks.h"

#include "core/base/conversion_error.h"
#include "core/formats/photo_decoder.h"
#include "format_fixtures.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <initializer_list>
#include <vector>

namespace kobaru {
namespace {

using testing::FixtureFolder;

// Checks the BMP decoder in two ways: on files that ppmtobmp and ImageMagick make of random
// samples, compared with a reference decode, and on small run-length streams written by hand,
// whose pixels can be worked out on paper. The first kind goes from src.pam through a shell
// command to f.bmp in a fixture folder; the second is built in memory by runLengthBmp() and read
// back through greys(). Damaged variants have header fields patched or bytes cut off and must be
// refused with the expected failure kind.
constexpr int kWidth = 37;  // rows of 37 pixels are padded at every depth
constexpr int kHeight = 23;

struct BmpCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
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
    // Expects uncompressed rows, a positive height and at least 30 bytes; none of this is checked
    // here.
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
    const qint64 pixelsAt = qFromLittleEndian<quint32>(bytes + 10);
    const qint32 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
    const int bits = qFromLittleEndian<quint16>(bytes + 28);
    // Rows are padded to whole 32-bit words: 37 pixels of 24 bits are 888 bits, (888 + 31) / 32 =
    // 28 words, so 112 bytes for 111 of pixels.
    const qint64 stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    QByteArray result = bmp;
    qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(result.data()) + 22);
    for (qint32 y = 0; y < height; ++y) {
        // Reads from the untouched bmp, not from result, where half of the rows would already be
        // overwritten when their turn came. Equal lengths keep the header's offsets right.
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
    // An empty file must stop here: topDown() reads header fields at fixed offsets without looking
    // at the size.
    ASSERT_FALSE(bmp.isEmpty());
    if (c.topDown) {
        bmp = topDown(bmp);
    }
    // The flipped bytes are not written back to the folder, so a top-down case is compared with
    // the reference of the bottom-up f.bmp: both must give the same picture.
    testing::expectSamePixels(
        decodePhoto(bmp, {}),
        folder.referenceOverWhite(QStringLiteral("f.bmp"), 8, c.channels == 4));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpPixels, ::testing::ValuesIn(kBmpCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BmpDecoder, HoldsThePictureWholeAndRefusesWhatMemoryCannotHold) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 22)));
    folder.run(QStringLiteral("ppmtobmp src.pam > f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    // 37 * 23 * 3 = 2553 bytes, well over the limit of 1000 set below.
    EXPECT_EQ(openBmpDecoder(bmp, {})->decodeMemory(), std::uint64_t{kWidth} * kHeight * 3);
    DecodeOptions small;
    small.memoryLimit = 1000;
    // Opened outside the try block: opening has to succeed even under the small limit, and the
    // refusal is expected from start().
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
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 23)));
    folder.run(QStringLiteral("ppmtobmp src.pam > f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    QByteArray badDepth = bmp;
    badDepth[28] = 7;  // bits a pixel
    QByteArray noWidth = bmp;
    qToLittleEndian<qint32>(0, reinterpret_cast<uchar*>(noWidth.data()) + 18);
    // The first 30 bytes end right after the bit depth, before the compression field.
    for (const QByteArray& bytes : {bmp.left(30), badDepth, noWidth}) {
        EXPECT_TRUE(testing::refusedAs(bytes, FailureKind::BadPicture, QStringLiteral("BMP")));
    }
    EXPECT_TRUE(testing::refusedAs(bmp.left(bmp.size() / 2), FailureKind::DataCutShort,
                                   QStringLiteral("BMP")));
    // A negative height means a top-down picture, but a negative width has no such meaning. Unlike
    // a zero width, it is reported as an invalid size.
    QByteArray negativeWidth = bmp;
    qToLittleEndian<qint32>(-kWidth, reinterpret_cast<uchar*>(negativeWidth.data()) + 18);
    EXPECT_TRUE(testing::refusedAs(negativeWidth, FailureKind::InvalidSize));
}

TEST(BmpDecoder, RunLengthCodedFilesDecodeAsImageMagickReadsThem) {
    FixtureFolder folder;
    folder.write(QStringLiteral("src.pam"),
                 pamOf(testing::randomSamples(kWidth, kHeight, 3, 255, 29, 100)));
    folder.run(QStringLiteral("convert src.pam -type Palette -compress RLE BMP3:f.bmp"));
    const QByteArray bmp = folder.read(QStringLiteral("f.bmp"));
    // Makes sure the tool did write runs; a plain palette file could pass the comparison without
    // reaching the run-length code.
    ASSERT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 30), 1u);  // RLE8
    testing::expectSamePixels(decodePhoto(bmp, {}),
                              folder.referenceOverWhite(QStringLiteral("f.bmp"), 8, false));
}

// A run-length-coded BMP of 4 x 3 pixels over a palette of greys (index i
// is grey 16 i), its runs written byte by byte after the headers.
QByteArray runLengthBmp(int bits, const QByteArray& runs, int height = 3) {
    // Sixteen entries of four bytes. The brightest grey is 16 * 15 = 240, which leaves 255 free to
    // mark a pixel that no run reached.
    QByteArray palette;
    for (int i = 0; i < 16; ++i) {
        palette += QByteArray(3, static_cast<char>(16 * i)) + '\0';
    }
    QByteArray info(40, '\0');
    auto* field = reinterpret_cast<uchar*>(info.data());
    qToLittleEndian<quint32>(40, field);
    qToLittleEndian<qint32>(4, field + 4);
    qToLittleEndian<qint32>(height, field + 8);
    qToLittleEndian<quint16>(1, field + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), field + 14);
    qToLittleEndian<quint32>(bits == 8 ? 1 : 2, field + 16);
    qToLittleEndian<quint32>(16, field + 32);
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // 14 + 40 + 64 = 118, right after the palette.
    const qsizetype dataAt = 14 + info.size() + palette.size();
    qToLittleEndian<quint32>(static_cast<quint32>(dataAt + runs.size()),
                             reinterpret_cast<uchar*>(file.data()) + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(dataAt),
                             reinterpret_cast<uchar*>(file.data()) + 10);
    return file + info + palette + runs;
}

// The grey of each pixel, top row first, as decoded (255: no run reached it).
std::vector<int> greys(const QByteArray& bmp) {
    const Picture picture = decodePhoto(bmp, {});
    std::vector<int> result;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Red, green and blue are equal in a grey, so the first of a pixel's three samples is
            // enough.
            result.push_back(picture.row(y)[3 * x]);
        }
    }
    return result;
}

TEST(BmpDecoder, RunsWriteOnlyInsideThePicture) {
    // Takes ints so that values above 127, such as 200, can be written plainly, and keeps zero
    // bytes, which begin every escape.
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray b;
        for (const int v : values) {
            b += static_cast<char>(v);
        }
        return b;
    };
    struct Case {
        const char* name;
        int bits;
        QByteArray runs;  // bottom row first
        std::vector<int> expected;
    };
    // A count above zero repeats an index: 4, 1 is four pixels of grey 16. After a zero, 0 ends
    // the row, 1 ends the picture, 2 moves right and up by the next two bytes, and 3 or more
    // copies that many indexes, padded to an even number of bytes. So 0, 2, 1, 2 leads from the
    // bottom left to column 1 of the top row, where 2, 9 writes two pixels of 144. In RLE4 the
    // nibbles take turns: 3, 0x34 gives 48, 64, 48.
    const Case cases[] = {
        {"rle8 runs and rows",
         8,
         bytes({4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1}),
         {80, 80, 80, 80, 32, 32, 48, 48, 16, 16, 16, 16}},
        {"rle8 absolute, padded",
         8,
         bytes({0, 3, 7, 8, 9, 0, 1, 6, 0, 0, 4, 2, 4, 3, 0, 1}),
         {255, 255, 255, 255, 32, 32, 32, 32, 112, 128, 144, 96}},
        {"rle8 a run past the row's end is cut",
         8,
         bytes({9, 1, 0, 0, 4, 2, 0, 1}),
         {255, 255, 255, 255, 32, 32, 32, 32, 16, 16, 16, 16}},
        {"rle8 a move right and up",
         8,
         bytes({0, 2, 1, 2, 2, 9, 0, 1}),
         {255, 144, 144, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"rle8 a move past the picture ends it",
         8,
         bytes({0, 2, 200, 200, 4, 9, 0, 1}),
         {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {"rle8 rows past the last are dropped",
         8,
         bytes({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 0, 4, 5}),
         {48, 48, 48, 48, 32, 32, 32, 32, 16, 16, 16, 16}},
        {"rle8 indexes past the palette are black",
         8,
         bytes({4, 200, 0, 1}),
         {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0}},
        {"rle4 alternating nibbles",
         4,
         bytes({4, 0x12, 0, 0, 3, 0x34, 0, 1}),
         {255, 255, 255, 255, 48, 64, 48, 255, 16, 32, 16, 32}},
        {"rle4 absolute, odd count",
         4,
         bytes({0, 3, 0x56, 0x70, 0, 1}),
         {255, 255, 255, 255, 255, 255, 255, 255, 80, 96, 112, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(greys(runLengthBmp(c.bits, c.runs)), c.expected);
    }
    // Top-down: the first row coded is the top one.
    EXPECT_EQ(greys(runLengthBmp(8, bytes({4, 1, 0, 1}), -3)),
              (std::vector<int>{16, 16, 16, 16, 255, 255, 255, 255, 255, 255, 255, 255}));
}

// Runs that stop with the file, above the last row and without their
// end-of-picture mark, are a file cut short, not a picture with white rows.
TEST(BmpDecoder, RunsEndingWithTheFileBeforeThePictureIsWholeAreCutShort) {
    const auto runs = [](std::initializer_list<int> values) {
        QByteArray b;
        for (const int v : values) {
            b += static_cast<char>(v);
        }
        return b;
    };
    // The second stream ends its first row, then its move wants two offsets and finds one. The
    // third announces six indexes and holds two.
    const QByteArray cut[] = {
        runs({2, 1}),                 // one run, then nothing
        runs({4, 1, 0, 0, 0, 2, 1}),  // a move without its offsets
        runs({0, 6, 7, 8}),           // absolute indexes that go past the end
    };
    for (const QByteArray& data : cut) {
        SCOPED_TRACE(data.toHex().toStdString());
        EXPECT_TRUE(testing::refusedAs(runLengthBmp(8, data), FailureKind::DataCutShort,
                                       QStringLiteral("BMP")));
    }
    // The last row ended without the mark: the picture is whole.
    EXPECT_EQ(greys(runLengthBmp(8, runs({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0}))),
              (std::vector<int>{48, 48, 48, 48, 32, 32, 32, 32, 16, 16, 16, 16}));
}

// Getting past 26000 rows takes at least 102 moves, some 408 bytes, while this stream has two. An
// early end mark is accepted in the three-row pictures above, so here the shortage of data
// decides.
TEST(BmpDecoder, RefusesRunsTooFewForThePictureBeforeAllocatingIt) {
    // 4 x 26000: every escape moves down at most 255 rows in four bytes.
    QByteArray tall = runLengthBmp(8, QByteArray("\0\1", 2), 26000);
    DecodeOptions small;
    small.memoryLimit = 1u << 20;
    EXPECT_TRUE(testing::refusedAs(tall, FailureKind::DataCutShort, QStringLiteral("BMP"), small));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    QByteArray negative = runLengthBmp(8, QByteArray("\0\1", 2));
    qToLittleEndian<qint32>(-4, reinterpret_cast<uchar*>(negative.data()) + 18);
    EXPECT_TRUE(testing::refusedAs(negative, FailureKind::InvalidSize));
}

}  // namespace
}  // namespace kobaru
