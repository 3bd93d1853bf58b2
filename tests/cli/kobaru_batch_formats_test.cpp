// SPDX-License-Identifier: GPL-3.0-or-later
// kobaru-batch on a folder of every format it reads, each file made by that
// format's own tools: the output of each file is byte for byte the output of
// a lossless PNG of the same file's reference decode (by another program),
// so the decoded pixels are those of the reference.
#include "batch_folders.h"
#include "core/photo_decoder.h"
#include "core/photo_image.h"
#include "colour_profiles.h"
#include "reference_decode.h"
#include "run_batch.h"
#include "test_pictures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// A command; "{src}" (a 96x64 RGB PNG), "{srca}" (the same with a varying
// alpha), "{src2}" (another picture, a second frame), "{out}" and "{dir}"
// stand for paths.
using Command = QStringList;

struct FormatCase {
    const char* name;
    const char* file;
    std::vector<Command> make;
    // The last command writes the reference decode to standard output as PNM.
    std::vector<Command> reference;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class KobaruBatchFormatsTest : public BatchFolders,
                               public ::testing::WithParamInterface<FormatCase> {
  protected:
    void SetUp() override {
        BatchFolders::SetUp();
        QDir().mkpath(path(u"ref"_s));
        QDir().mkpath(path(u"ref-out"_s));
        run({u"convert"_s, u"-seed"_s, u"7"_s, u"-size"_s, u"96x64"_s, u"plasma:"_s, u"{src}"_s});
        run({u"convert"_s, u"-seed"_s, u"8"_s, u"-size"_s, u"96x64"_s, u"plasma:"_s, u"{src2}"_s});
        run({u"convert"_s, u"{src}"_s, u"("_s, u"-size"_s, u"96x64"_s, u"gradient:"_s, u"-rotate"_s,
             u"90"_s, u"-resize"_s, u"96x64!"_s, u")"_s, u"-alpha"_s, u"off"_s, u"-compose"_s,
             u"CopyOpacity"_s, u"-composite"_s, u"PNG32:{srca}"_s});
    }

    QString expand(QString argument, const QString& out) const {
        return argument.replace(u"{src}"_s, path(u"src.png"_s))
            .replace(u"{src2}"_s, path(u"src2.png"_s))
            .replace(u"{srca}"_s, path(u"srca.png"_s))
            .replace(u"{out}"_s, out)
            .replace(u"{dir}"_s, dir_.path());
    }

    QByteArray run(const Command& command, const QString& out = {}) const {
        QStringList arguments;
        for (const QString& argument : command.mid(1)) {
            arguments.append(expand(argument, out));
        }
        return programOutput(command.first(), arguments);
    }
};

TEST_P(KobaruBatchFormatsTest, ConvertsAsItsReferenceDecodeDoes) {
    const FormatCase& c = GetParam();
    const QString file = in() + u'/' + QString::fromUtf8(c.file);
    for (const Command& command : c.make) {
        run(command, file);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    QByteArray pnm;
    for (const Command& command : c.reference) {
        pnm = run(command, file);
    }
    const Picture reference = pictureOfPnm(pnm);
    ASSERT_GT(reference.width(), 0) << "no reference decode";
    // The reference as a plain 8-bit RGB PNG, written by ImageMagick.
    const QString baseName = QFileInfo(file).completeBaseName();
    const QString referencePng = path(u"ref/"_s + baseName + u".png"_s);
    writeFile(path(u"ref.ppm"_s), QByteArray("P6\n") +
                                      QByteArray::number(reference.width()) + ' ' +
                                      QByteArray::number(reference.height()) + "\n255\n" +
                                      QByteArray(reinterpret_cast<const char*>(reference.bits()),
                                                 static_cast<qsizetype>(reference.byteCount())));
    programOutput(u"convert"_s, {path(u"ref.ppm"_s), u"PNG24:"_s + referencePng});

    const QStringList options = {u"--size"_s, u"40"_s, u"--metadata"_s, u"none"_s};
    const Outcome converted = runBatch(QStringList{u"-o"_s, out(), file} + options);
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const Outcome fromReference =
        runBatch(QStringList{u"-o"_s, path(u"ref-out"_s), referencePng} + options);
    ASSERT_EQ(fromReference.exitCode, 0) << fromReference.err.toStdString();

    const QString outputName = baseName + u"-s.jpg"_s;
    EXPECT_EQ(outputs(), QStringList{outputName});
    EXPECT_EQ(readFile(out() + u'/' + outputName),
              readFile(path(u"ref-out/"_s + outputName)));
}

const Command kToPnm = {u"convert"_s, u"{dir}/ref-decoded.png"_s, u"-background"_s, u"white"_s,
                        u"-alpha"_s, u"remove"_s, u"-alpha"_s, u"off"_s, u"-depth"_s, u"8"_s,
                        u"ppm:-"_s};
const Command kHeifToPng = {u"heif-convert"_s, u"--quiet"_s, u"{out}"_s,
                            u"{dir}/ref-decoded.png"_s};
const Command kWebpToPng = {u"dwebp"_s, u"-quiet"_s, u"{out}"_s, u"-o"_s,
                            u"{dir}/ref-decoded.png"_s};

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, KobaruBatchFormatsTest,
    ::testing::Values(
        FormatCase{"Heic", "phone.HEIC",
                   {{u"heif-enc"_s, u"-q"_s, u"90"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng, kToPnm}},
        FormatCase{"HeicWithAlpha", "cut-out.heic",
                   {{u"heif-enc"_s, u"-q"_s, u"90"_s, u"{srca}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng, kToPnm}},
        FormatCase{"Avif", "photo.avif",
                   {{u"heif-enc"_s, u"-A"_s, u"-q"_s, u"80"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng, kToPnm}},
        FormatCase{"PngWithAlpha", "screen.png",
                   {{u"convert"_s, u"{srca}"_s, u"PNG32:{out}"_s}},
                   {{u"convert"_s, u"{out}"_s, u"-background"_s, u"white"_s, u"-alpha"_s,
                     u"remove"_s, u"-alpha"_s, u"off"_s, u"-depth"_s, u"8"_s, u"ppm:-"_s}}},
        FormatCase{"Png16Bit", "deep.PNG",
                   {{u"convert"_s, u"{src}"_s, u"-depth"_s, u"16"_s, u"PNG48:{out}"_s}},
                   {{u"pngtopnm"_s, u"{out}"_s}}},
        FormatCase{"PngPalette", "few.png",
                   {{u"convert"_s, u"{src}"_s, u"-colors"_s, u"40"_s, u"PNG8:{out}"_s}},
                   {{u"pngtopnm"_s, u"{out}"_s}}},
        FormatCase{"WebpLossy", "web.webp",
                   {{u"cwebp"_s, u"-quiet"_s, u"-q"_s, u"80"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kWebpToPng, kToPnm}},
        FormatCase{"WebpLosslessWithAlpha", "sticker.WEBP",
                   {{u"cwebp"_s, u"-quiet"_s, u"-lossless"_s, u"{srca}"_s, u"-o"_s, u"{out}"_s}},
                   {kWebpToPng, kToPnm}},
        FormatCase{"WebpAnimated", "moving.webp",
                   {{u"img2webp"_s, u"-lossless"_s, u"{src}"_s, u"{src2}"_s, u"-o"_s, u"{out}"_s}},
                   {{u"convert"_s, u"{src}"_s, u"-depth"_s, u"8"_s, u"ppm:-"_s}}},
        FormatCase{"Tiff", "scan.tif",
                   {{u"convert"_s, u"{src}"_s, u"-compress"_s, u"lzw"_s, u"{out}"_s}},
                   {{u"tifftopnm"_s, u"-quiet"_s, u"{out}"_s}}},
        FormatCase{"Tiff16Bit", "scan16.tiff",
                   {{u"convert"_s, u"{src}"_s, u"-depth"_s, u"16"_s, u"-compress"_s, u"zip"_s,
                     u"{out}"_s}},
                   {{u"tifftopnm"_s, u"-quiet"_s, u"{out}"_s}}},
        FormatCase{"Gif", "clip.gif",
                   {{u"convert"_s, u"{src}"_s, u"{out}"_s}},
                   {{u"giftopnm"_s, u"{out}"_s}}},
        FormatCase{"GifAnimated", "loop.gif",
                   {{u"convert"_s, u"-delay"_s, u"10"_s, u"{src}"_s, u"{src2}"_s, u"{out}"_s}},
                   {{u"giftopnm"_s, u"{out}"_s}}},
        FormatCase{"Bmp", "paint.bmp",
                   {{u"convert"_s, u"{src}"_s, u"BMP3:{out}"_s}},
                   {{u"bmptopnm"_s, u"{out}"_s}}}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

// Upright, and with the colour profile kept: a PNG whose EXIF says "turn 90°
// clockwise" (written by exiftool) and a TIFF with the same orientation tag
// come out standing; a PNG's ICC profile is carried into the JPEG.
using KobaruBatchFormatFilesTest = BatchFolders;

TEST_F(KobaruBatchFormatFilesTest, OtherFormatsComeOutUprightWithTheirProfile) {
    const QString png = in() + u"/turned-png.png"_s;
    programOutput(u"convert"_s, {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, png});
    programOutput(u"exiftool"_s, {u"-q"_s, u"-overwrite_original"_s, u"-Orientation#=6"_s, png});
    programOutput(u"convert"_s,
             {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, u"-orient"_s, u"RightTop"_s,
              in() + u"/turned-tiff.tif"_s});
    writeFile(path(u"wide.icc"_s), wideGamutProfile());
    programOutput(u"convert"_s, {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, u"-profile"_s,
                            path(u"wide.icc"_s), in() + u"/wide.png"_s});
    const Outcome result = runBatch({u"-o"_s, out(), u"--size"_s, u"48"_s, in()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const char* name : {"turned-png-s.jpg", "turned-tiff-s.jpg"}) {
        PhotoImage written;
        written.loadFromFile(out() + u'/' + QLatin1String(name));
        EXPECT_EQ(written.width(), 32) << name;
        EXPECT_EQ(written.height(), 48) << name;
    }
    DecodeOptions options;
    options.colour = ColourMode::Keep;
    const QByteArray wide = readFile(out() + u"/wide-s.jpg"_s);
    EXPECT_EQ(openPhotoDecoder(wide, options)->colour().profile, wideGamutProfile());
}

}  // namespace
}  // namespace kobaru
