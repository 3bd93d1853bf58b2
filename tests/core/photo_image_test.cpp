// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/photo_image.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/jpeg_encoder.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <jerror.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <cerrno>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// Runs the action and hands back the failure a ConversionError carries, or nullopt when the action
// returns normally. Because an empty optional never equals a Failure, the comparisons below also
// fail when nothing was thrown. Other exception types pass through and fail the test.
std::optional<Failure> failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ConversionError& e) {
        return e.failure();
    }
    return std::nullopt;
}

// The library's code, with its own words for it.
bool isJpegError(const std::optional<Failure>& failure, FailureKind kind, int code) {
    // The code is compared exactly, while of the library's text only the presence is required, so
    // its wording may differ between library builds.
    return failure && failure->kind == kind && failure->libraryCode == code &&
           !failure->detail.isEmpty();
}

// Each test runs on a fresh fixture and so gets a temporary folder of its own, removed with
// everything in it when the test ends.
class JpegImageTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(JpegImageTest, AProgressiveFileDecodesLikeABaselineOne) {
    const Picture original = gradientPicture(64, 48);
    PhotoImage baseline;
    baseline.loadFromBytes(jpegOf(original, false));
    PhotoImage progressive;
    progressive.loadFromBytes(jpegOf(original, true));
    // Shows that the two inputs really are coded differently; without this the comparison below
    // could pass on two baseline files.
    EXPECT_FALSE(JpegDecoder(jpegOf(original, false), {}).progressive());
    EXPECT_TRUE(JpegDecoder(jpegOf(original, true), {}).progressive());
    // Progressive coding changes the order in which the coefficients are stored, not their values,
    // so the pictures must match without any tolerance.
    EXPECT_EQ(progressive.picture(), baseline.picture());
}

TEST_F(JpegImageTest, GrayscaleDecodesToAPaletteAndIsWrittenWithThreeComponents) {
    writeFile(path(u"gray.jpg"_s), grayJpeg(20, 10, 77));
    PhotoImage gray;
    gray.loadFromFile(path(u"gray.jpg"_s));
    const Picture& picture = gray.picture();
    ASSERT_EQ(picture.format(), PixelFormat::Palette8);
    EXPECT_LE(picture.paletteEntries().size(), 236u);
    EXPECT_EQ(picture.colorAt(5, 5).r, picture.colorAt(5, 5).g);

    ConversionSettings options;
    options.Size = 20;
    const QByteArray bytes = convertFile(path(u"gray.jpg"_s), options).bytes;
    EXPECT_EQ(JpegDecoder(bytes, {}).componentCount(), 3);
    PhotoImage written;
    written.loadFromBytes(bytes);
    const Rgb pixel = written.picture().colorAt(10, 5);
    // The value has been through two lossy encodings, so it may drift a little. The channels must
    // still agree exactly, as gray must not pick up a tint.
    EXPECT_NEAR(pixel.r, 77, 3);
    EXPECT_EQ(pixel.r, pixel.g);
}

TEST_F(JpegImageTest, QualityZeroIsWrittenAsQualityOne) {
    writeFile(path(u"in.jpg"_s), jpegOf(gradientPicture(40, 30)));
    ConversionSettings options;
    options.Size = 40;
    options.Sharp = 0;
    options.Quality = 0;
    const QByteArray atZero = convertFile(path(u"in.jpg"_s), options).bytes;
    options.Quality = 1;
    EXPECT_EQ(atZero, convertFile(path(u"in.jpg"_s), options).bytes);
    // Guards the check above: if the quality were ignored altogether, 0 and 1 would agree as well,
    // but so would 0 and 2.
    options.Quality = 2;
    EXPECT_NE(atZero, convertFile(path(u"in.jpg"_s), options).bytes);
}

TEST_F(JpegImageTest, ATruncatedFileDecodesWithItsMissingPartFilledIn) {
    // Random pixels compress badly, which makes the file long enough. With more than 12288 bytes,
    // the half that is kept runs past the first 4096.
    const QByteArray whole = jpegOf(randomPicture(300, 200, 1));
    ASSERT_GT(whole.size(), 3 * 4096);  // the cut lies beyond the first block
    PhotoImage truncated;
    truncated.loadFromBytes(whole.left(whole.size() / 2));
    const Picture& picture = truncated.picture();
    // The size comes from the frame header, which lies in the half that was kept, so it stays
    // complete although rows of data are missing.
    EXPECT_EQ(picture.width(), 300);
    EXPECT_EQ(picture.height(), 200);
}

TEST_F(JpegImageTest, BrokenDataFailsWithTheLibrarysCode) {
    QByteArray bytes = jpegOf(gradientPicture(16, 8));
    // The height in the frame header (SOF0: FF C0, length, precision, height).
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // Counted from the marker, the height is at offsets 5 and 6, after two marker bytes, two
    // length bytes and one precision byte. Clearing both makes it 0.
    bytes[sof + 5] = 0;
    bytes[sof + 6] = 0;
    PhotoImage image;
    // An impossible size is already reported while loading, since the library rejects it as it
    // reads the header; no call to picture() is needed.
    EXPECT_TRUE(isJpegError(failureOf([&] { image.loadFromBytes(bytes); }),
                            FailureKind::LibraryError, JERR_EMPTY_IMAGE));

    const std::optional<Failure> notJpeg =
        failureOf([&] { image.loadFromBytes(QByteArray("not a jpeg at all")); });
    // Data that doesn't begin with a JPEG start marker gets a kind of its own, so it can be told
    // from a JPEG that is damaged further in.
    EXPECT_TRUE(isJpegError(notJpeg, FailureKind::NotAPicture, JERR_NO_SOI));
    EXPECT_TRUE(notJpeg->detail.startsWith(u"Not a JPEG file"_s)) << notJpeg->detail.toStdString();
}

TEST_F(JpegImageTest, AnEmptyFileLoadsWithoutHeaderAndFailsToDecodeAsEmpty) {
    writeFile(path(u"empty.jpg"_s), {});
    PhotoImage image;
    // Loading an empty file must not throw. The failure is held back until picture() needs pixels,
    // and until then the size reads as 0 by 0.
    image.loadFromFile(path(u"empty.jpg"_s));
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(failureOf([&] { image.picture(); }), Failure(FailureKind::EmptyFile));
}

TEST_F(JpegImageTest, FilesThatCannotBeReadNameThePath) {
    PhotoImage image;
    const QString missing = path(u"missing.jpg"_s);
    EXPECT_EQ(failureOf([&] { image.loadFromFile(missing); }),
              Failure(FailureKind::CannotOpen, missing, ENOENT));
    // A folder has no errno to report: the code stays 0 and the reason travels as text in the last
    // field.
    EXPECT_EQ(failureOf([&] { image.loadFromFile(dir_.path()); }),
              Failure(FailureKind::CannotOpen, dir_.path(), 0, 0,
                      QString::fromUtf16(not_a_file::kFolder)));
    // With its extension the name has 304 characters, more than the 255 bytes common file systems
    // allow for one name.
    const QString tooLong = path(QString(300, u'x') + u".jpg"_s);
    EXPECT_EQ(failureOf([&] { image.loadFromFile(tooLong); }),
              Failure(FailureKind::CannotOpen, tooLong, ENAMETOOLONG));
}

TEST_F(JpegImageTest, AFileBeingWrittenByAnotherProgramIsRefused) {
    writeFile(path(u"busy.jpg"_s), jpegOf(gradientPicture(8, 8)));
    QFile writer(path(u"busy.jpg"_s));
    // Append keeps the contents; opening with WriteOnly alone would empty the file, and the load
    // after close() would find no picture. The handle has to stay open during the first load, as
    // that is what causes EBUSY.
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Append));
    PhotoImage image;
    EXPECT_EQ(failureOf([&] { image.loadFromFile(path(u"busy.jpg"_s)); }),
              Failure(FailureKind::CannotOpen, path(u"busy.jpg"_s), EBUSY));
    writer.close();
    image.loadFromFile(path(u"busy.jpg"_s));
    EXPECT_EQ(image.width(), 8);
}

TEST_F(JpegImageTest, SavingIntoAMissingFolderCannotCreateTheFile) {
    const QByteArray bytes = encodeJpeg(gradientPicture(8, 8), 90, false);
    const QString target = path(u"no/such/folder/out.jpg"_s);
    // Folders on the way are not created, and the failure names the path the caller asked for.
    EXPECT_EQ(failureOf([&] { writePhotoFile(target, bytes); }),
              Failure(FailureKind::CannotCreate, target, ENOENT));
    const QString tooLong = path(QString(300, u'x') + u".jpg"_s);
    EXPECT_EQ(failureOf([&] { writePhotoFile(tooLong, bytes); }),
              Failure(FailureKind::CannotCreate, tooLong, ENAMETOOLONG));
}

TEST_F(JpegImageTest, AWriteThatFailsMidwayLeavesTheOldFileIntact) {
    const QByteArray old = jpegOf(gradientPicture(16, 16));
    writeFile(path(u"out.jpg"_s), old);
    const QByteArray bytes = encodeJpeg(randomPicture(400, 300, 9), 90, false);
    ASSERT_GT(bytes.size(), 2048);  // far more than the limit below

    // Let the file system refuse to grow any file past 2 KiB.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::optional<Failure> error =
        failureOf([&] { writePhotoFile(path(u"out.jpg"_s), bytes); });
    // Restored before the first check, because the limit holds for the whole process and would
    // also cap other files written by the test run.
    setrlimit(RLIMIT_FSIZE, &saved);

    // Past the limit the file system answers as a full disk would.
    EXPECT_EQ(error, Failure(FailureKind::WriteFailed, path(u"out.jpg"_s), EFBIG));
    EXPECT_EQ(readFile(path(u"out.jpg"_s)), old);
    // Hidden files are listed too, so a partly written temporary file would be noticed even if its
    // name began with a dot.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.jpg")});
}

TEST_F(JpegImageTest, SavingReplacesTheWholeFileAndKeepsItsPermissions) {
    // Much longer than the new picture, so a write that didn't shorten the file would leave a tail
    // of x behind.
    writeFile(path(u"out.jpg"_s), QByteArray(100000, 'x'));
    // Narrower than the mode a new file usually gets, so a replacement that forgot to carry the
    // permissions over would show.
    QFile::setPermissions(path(u"out.jpg"_s), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = encodeJpeg(gradientPicture(8, 8), 90, false);
    writePhotoFile(path(u"out.jpg"_s), bytes);
    EXPECT_EQ(readFile(path(u"out.jpg"_s)), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path(u"out.jpg"_s)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The header is read as it stands; the decode refuses a picture that the
// file's few bytes of data cannot hold before it is allocated.
TEST_F(JpegImageTest, AHeaderClaimingFarMoreThanItsDataFailsBeforeDecoding) {
    QByteArray bytes = jpegOf(gradientPicture(16, 8));
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    bytes[sof + 5] = static_cast<char>(0x4E);  // height 20000
    bytes[sof + 6] = static_cast<char>(0x20);
    bytes[sof + 7] = static_cast<char>(0x4E);  // width 20000
    bytes[sof + 8] = static_cast<char>(0x20);
    PhotoImage image;
    image.loadFromBytes(bytes);
    // 20000 x 20000 pixels at three bytes each are 1.2 GB and would break this limit too. Getting
    // DataCutShort rather than OutOfMemory shows that the data is weighed before the limit.
    image.setMemoryLimit(256u << 20);
    EXPECT_EQ(image.width(), 20000);
    const std::optional<Failure> failure = failureOf([&] { image.picture(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, FailureKind::DataCutShort);
    EXPECT_EQ(failure->format, u"JPEG"_s);
}

TEST_F(JpegImageTest, APictureBeyondTheMemoryLimitIsRefusedBeforeItIsMade) {
    // 6 MB of pixels against a limit of 4 MB; the file itself is small.
    PhotoImage image;
    image.loadFromBytes(jpegOf(Picture::rgb(2000, 1000)));
    image.setMemoryLimit(4u << 20);
    EXPECT_EQ(failureOf([&] { image.picture(); }), Failure(FailureKind::OutOfMemory));
    // The same object decodes once the limit is raised, without loading again: a refusal leaves
    // the loaded data usable.
    image.setMemoryLimit(16u << 20);
    EXPECT_EQ(image.picture().width(), 2000);
}

// One uniform CMYK picture: the four stored samples, whether the Adobe marker is written, and the
// RGB colour expected from them. Without the marker, {0, 0, 255, 0} is full yellow ink, which
// takes away all blue and gives {255, 255, 0}.
struct CmykCase {
    std::array<std::uint8_t, 4> stored;
    bool adobe;
    Rgb expected;
};

TEST_F(JpegImageTest, CmykFilesConvertLikeAnyOther) {
    const CmykCase cases[] = {
        // Adobe files store ink inverted: 255 is no ink
        {{255, 255, 255, 255}, true, {255, 255, 255}},
        {{0, 255, 255, 255}, true, {0, 255, 255}},
        {{255, 255, 255, 0}, true, {0, 0, 0}},
        // without the marker, 0 is no ink
        {{0, 0, 0, 0}, false, {255, 255, 255}},
        {{0, 0, 255, 0}, false, {255, 255, 0}},
    };
    for (const CmykCase& c : cases) {
        PhotoImage image;
        image.loadFromBytes(cmykJpeg(8, 8, c.stored.data(), c.adobe));
        const Rgb pixel = image.picture().colorAt(4, 4);
        EXPECT_NEAR(pixel.r, c.expected.r, 2);
        EXPECT_NEAR(pixel.g, c.expected.g, 2);
        EXPECT_NEAR(pixel.b, c.expected.b, 2);
    }
}

TEST_F(JpegImageTest, ReducedScalesGiveTheLibrarysOutputSize) {
    PhotoImage image;
    image.loadFromBytes(jpegOf(gradientPicture(401, 203)));
    // The library rounds reduced sizes up. Both sides are odd so that rounding down would show:
    // 401 / 8 = 50.125 becomes 51, and 203 / 8 = 25.375 becomes 26.
    const std::pair<DecodeScale, std::pair<int, int>> scales[] = {{DecodeScale::Full, {401, 203}},
                                                                  {DecodeScale::Half, {201, 102}},
                                                                  {DecodeScale::Quarter, {101, 51}},
                                                                  {DecodeScale::Eighth, {51, 26}}};
    for (const auto& [scale, size] : scales) {
        // The reported size has to follow the scale at once, before picture() is called for it.
        image.setScale(scale);
        EXPECT_EQ(image.width(), size.first);
        EXPECT_EQ(image.height(), size.second);
        image.setPerformance(DecodePerformance::BestSpeed);
        EXPECT_EQ(image.picture().width(), size.first);
        // Put back so that the next scale is queried under BestQuality and not under the speed
        // setting left over from this round.
        image.setPerformance(DecodePerformance::BestQuality);
    }
}

}  // namespace
}  // namespace kobaru
