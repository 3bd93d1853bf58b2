// SPDX-License-Identifier: GPL-3.0-or-later
// Every format read, each file made by that format's own tools: its decode
// is pixel for pixel the reference decode by another program (alpha put over
// white by the rule), and kobaru-batch converts it to the size asked for.
#include "batch_folders.h"
#include "core/base/over_white.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_image.h"
#include "colour_profiles.h"
#include "reference_decode.h"
#include "run_batch.h"
#include "test_pictures.h"

#include <QFileInfo>

#include <cstring>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kobaru {
namespace {

using namespace kobaru::testing;

// A command; "{src}" (a 96x64 RGB PNG), "{srca}" (the same with a varying
// alpha), "{src2}" (another picture, a second frame), "{out}" and "{dir}"
// stand for paths.
using Command = QStringList;

// One test's input. The commands in make write the picture to "{out}", the file later given to the
// decoder and to kobaru-batch; those in reference then read that same "{out}".
struct FormatCase {
    const char* name;
    const char* file;
    std::vector<Command> make;
    // Commands that write the reference decode to "{ref}": a picture
    // ImageMagick reads without loss, with its alpha if it has one.
    std::vector<Command> reference;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of FormatCase;
// without it a failing test would print the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// BatchFolders is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KobaruBatchFormatsTest : public BatchFolders,
                               public ::testing::WithParamInterface<FormatCase> {
  protected:
    // The base's SetUp must be called here, as this override replaces it and the tests need "in"
    // and "out". The source pictures lie beside "in", not inside it. Fixed seeds make the plasma
    // repeatable.
    void SetUp() override {
        BatchFolders::SetUp();
        // Eight bits a sample, so that no tool rounds deeper samples its own way.
        run({u"convert"_s, u"-seed"_s, u"7"_s, u"-size"_s, u"96x64"_s, u"plasma:"_s, u"-depth"_s,
             u"8"_s, u"PNG24:{src}"_s});
        // Another seed gives another picture, so a decoder that took the second frame of an
        // animation would not match the reference.
        run({u"convert"_s, u"-seed"_s, u"8"_s, u"-size"_s, u"96x64"_s, u"plasma:"_s, u"-depth"_s,
             u"8"_s, u"PNG24:{src2}"_s});
        // The gradient, turned and forced back to 96x64 by "!", becomes the alpha, so it varies
        // from side to side. With its own alpha off, CopyOpacity takes the mask from its
        // brightness.
        run({u"convert"_s, u"{src}"_s, u"("_s, u"-size"_s, u"96x64"_s, u"gradient:"_s, u"-rotate"_s,
             u"90"_s, u"-resize"_s, u"96x64!"_s, u")"_s, u"-alpha"_s, u"off"_s, u"-compose"_s,
             u"CopyOpacity"_s, u"-composite"_s, u"PNG32:{srca}"_s});
    }

    // The argument is a copy because replace changes it in place. The closing brace is part of
    // each pattern, so "{src}" does not touch "{src2}" or "{srca}", and a prefix such as "PNG24:"
    // stays in front of the path.
    QString expand(QString argument, const QString& out) const {
        return argument.replace(u"{src}"_s, path(u"src.png"_s))
            .replace(u"{src2}"_s, path(u"src2.png"_s))
            .replace(u"{srca}"_s, path(u"srca.png"_s))
            .replace(u"{out}"_s, out)
            .replace(u"{ref}"_s, path(u"ref.png"_s))
            .replace(u"{dir}"_s, dir_.path());
    }

    // The first word is the program and is passed on as it stands; placeholders are filled in from
    // the second word on. With out left empty, "{out}" would become an empty string, so such
    // commands must not use it.
    QByteArray run(const Command& command, const QString& out = {}) const {
        QStringList arguments;
        for (const QString& argument : command.mid(1)) {
            arguments.append(expand(argument, out));
        }
        return programOutput(command.first(), arguments);
    }
};

// The reference's colours over white by its alpha (ImageMagick's own
// compositing rounds differently), 8 bits a sample.
Picture referenceOverWhite(const QString& reference) {
    // Colours and alpha are read in two passes: with the alpha switched off, the colours come out
    // as stored, not yet blended with anything.
    Picture colours = referenceDecode(
        u"convert"_s, {reference, u"-alpha"_s, u"off"_s, u"-depth"_s, u"8"_s, u"ppm:-"_s});
    // For a picture without alpha the extracted mask is white throughout, that is fully opaque, so
    // opaque formats take the same path.
    const Picture alpha = referenceDecode(
        u"convert"_s, {reference, u"-alpha"_s, u"extract"_s, u"-depth"_s, u"8"_s, u"pgm:-"_s});
    // Pictures of different sizes would send the loop past a row's end. The empty picture returned
    // instead stops the test at its check for a width of 96.
    if (alpha.width() != colours.width() || alpha.height() != colours.height()) {
        return {};
    }
    for (int y = 0; y < colours.height(); ++y) {
        for (int i = 0; i < 3 * colours.width(); ++i) {
            // The same index i serves both rows, so this counts on the grey alpha picture having
            // three samples a pixel, as the colours do.
            colours.row(y)[i] = overWhite8(colours.row(y)[i], alpha.row(y)[i]);
        }
    }
    return colours;
}

// Makes the file, has the other program decode it, compares the pixels and then runs the real
// conversion. The order matters: the reference commands read the file that the make commands
// wrote.
TEST_P(KobaruBatchFormatsTest, DecodesAsItsReferenceAndConverts) {
    const FormatCase& c = GetParam();
    const QString file = in() + u'/' + QString::fromUtf8(c.file);
    for (const Command& command : c.make) {
        run(command, file);
    }
    // Tells a tool that made no file apart from a decoder that reads it wrongly.
    ASSERT_TRUE(QFileInfo::exists(file));
    for (const Command& command : c.reference) {
        run(command, file);
    }
    const Picture reference = referenceOverWhite(path(u"ref.png"_s));
    ASSERT_EQ(reference.width(), 96) << "no reference decode";
    ASSERT_EQ(reference.height(), 64);

    const Picture decoded = decodePhoto(readFile(file), {}).toRgb24();
    ASSERT_EQ(decoded.width(), 96);
    ASSERT_EQ(decoded.height(), 64);
    int differing = 0;
    for (int y = 0; y < 64; ++y) {
        // Compares the 3 * 96 = 288 bytes of a row's pixels and counts rows, so a bad decode gives
        // one failure with a number instead of up to 64.
        differing += std::memcmp(decoded.row(y), reference.row(y), 3 * 96) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "rows unlike the reference's";

    // The long side goes from 96 to 48, so the short one goes from 64 to 32.
    const Outcome converted = runBatch({u"-o"_s, out(), u"--size"_s, u"48"_s, file});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    // completeBaseName drops just the last extension: "cut-out.heic" gives "cut-out-s.jpg".
    // Comparing the whole list also shows that no other file was left in the folder.
    const QString outputName = QFileInfo(file).completeBaseName() + u"-s.jpg"_s;
    ASSERT_EQ(outputs(), QStringList{outputName});
    PhotoImage written;
    written.loadFromFile(out() + u'/' + outputName);
    EXPECT_EQ(written.width(), 48);
    EXPECT_EQ(written.height(), 32);
}

// "{out}" is the input here: it names the file that the make commands produced.
const Command kHeifToPng = {u"heif-convert"_s, u"--quiet"_s, u"{out}"_s, u"{ref}"_s};
const Command kWebpToPng = {u"dwebp"_s, u"-quiet"_s, u"{out}"_s, u"-o"_s, u"{ref}"_s};
// netpbm's decoders, their PNM then written as a PNG.
Command pnmToRef(const QString& decoder) {
    // The pipe needs a shell. The paths reach it as $0 and $1, quoted in the script, so a space in
    // them does no harm, while the decoder's text is left unquoted so that "tifftopnm -quiet"
    // splits into program and option.
    return {u"sh"_s, u"-c"_s, decoder + u" \"$0\" | pnmtopng > \"$1\""_s, u"{out}"_s, u"{ref}"_s};
}

// An animation is expected to give its first frame: the lossless WebP is compared with "{src}"
// itself, and giftopnm writes the first image by default. The 16-bit files hold widened 8-bit
// samples, 200 becoming 200 * 257 = 51400, which comes back as 200 whether it is rounded or cut to
// its high byte. The names become part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, KobaruBatchFormatsTest,
    ::testing::Values(
        FormatCase{"Heic", "phone.HEIC",
                   {{u"heif-enc"_s, u"-q"_s, u"90"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng}},
        FormatCase{"HeicWithAlpha", "cut-out.heic",
                   {{u"heif-enc"_s, u"-q"_s, u"90"_s, u"{srca}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng}},
        FormatCase{"Avif", "photo.avif",
                   {{u"heif-enc"_s, u"-A"_s, u"-q"_s, u"80"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kHeifToPng}},
        FormatCase{"PngWithAlpha", "screen.png",
                   {{u"convert"_s, u"{srca}"_s, u"PNG32:{out}"_s}},
                   {{u"cp"_s, u"{out}"_s, u"{ref}"_s}}},
        FormatCase{"Png16Bit", "deep.PNG",
                   {{u"convert"_s, u"{src}"_s, u"-depth"_s, u"16"_s, u"PNG48:{out}"_s}},
                   {pnmToRef(u"pngtopnm"_s)}},
        FormatCase{"PngPalette", "few.png",
                   {{u"convert"_s, u"{src}"_s, u"-colors"_s, u"40"_s, u"PNG8:{out}"_s}},
                   {pnmToRef(u"pngtopnm"_s)}},
        FormatCase{"WebpLossy", "web.webp",
                   {{u"cwebp"_s, u"-quiet"_s, u"-q"_s, u"80"_s, u"{src}"_s, u"-o"_s, u"{out}"_s}},
                   {kWebpToPng}},
        FormatCase{"WebpLosslessWithAlpha", "sticker.WEBP",
                   {{u"cwebp"_s, u"-quiet"_s, u"-lossless"_s, u"{srca}"_s, u"-o"_s, u"{out}"_s}},
                   {kWebpToPng}},
        FormatCase{"WebpAnimated", "moving.webp",
                   {{u"img2webp"_s, u"-lossless"_s, u"{src}"_s, u"{src2}"_s, u"-o"_s, u"{out}"_s}},
                   {{u"cp"_s, u"{src}"_s, u"{ref}"_s}}},
        FormatCase{"Tiff", "scan.tif",
                   {{u"convert"_s, u"{src}"_s, u"-compress"_s, u"lzw"_s, u"{out}"_s}},
                   {pnmToRef(u"tifftopnm -quiet"_s)}},
        FormatCase{"Tiff16Bit", "scan16.tiff",
                   {{u"convert"_s, u"{src}"_s, u"-depth"_s, u"16"_s, u"-compress"_s, u"zip"_s,
                     u"{out}"_s}},
                   {pnmToRef(u"tifftopnm -quiet"_s)}},
        FormatCase{"Gif", "clip.gif",
                   {{u"convert"_s, u"{src}"_s, u"{out}"_s}},
                   {pnmToRef(u"giftopnm"_s)}},
        FormatCase{"GifAnimated", "loop.gif",
                   {{u"convert"_s, u"-delay"_s, u"10"_s, u"{src}"_s, u"{src2}"_s, u"{out}"_s}},
                   {pnmToRef(u"giftopnm"_s)}},
        FormatCase{"Bmp", "paint.bmp",
                   {{u"convert"_s, u"{src}"_s, u"BMP3:{out}"_s}},
                   {pnmToRef(u"bmptopnm"_s)}}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

// Upright, and with the colour profile kept: a PNG whose EXIF says "turn 90°
// clockwise" (written by exiftool) and a TIFF with the same orientation tag
// come out standing; a PNG's ICC profile is carried into the JPEG.
using KobaruBatchFormatFilesTest = BatchFolders;

TEST_F(KobaruBatchFormatFilesTest, OtherFormatsComeOutUprightWithTheirProfile) {
    const QString png = in() + u"/turned-png.png"_s;
    programOutput(u"convert"_s, {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, png});
    // The "#" makes exiftool take 6 as the raw tag value, not as a description to look up.
    programOutput(u"exiftool"_s, {u"-q"_s, u"-overwrite_original"_s, u"-Orientation#=6"_s, png});
    programOutput(u"convert"_s,
             {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, u"-orient"_s, u"RightTop"_s,
              in() + u"/turned-tiff.tif"_s});
    // The profile is kept outside "in", because that whole folder is handed to kobaru-batch below.
    writeFile(path(u"wide.icc"_s), wideGamutProfile());
    programOutput(u"convert"_s, {u"-size"_s, u"96x64"_s, u"gradient:red-blue"_s, u"-profile"_s,
                            path(u"wide.icc"_s), in() + u"/wide.png"_s});
    const Outcome result = runBatch({u"-o"_s, out(), u"--size"_s, u"48"_s, in()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (const char* name : {"turned-png-s.jpg", "turned-tiff-s.jpg"}) {
        PhotoImage written;
        written.loadFromFile(out() + u'/' + QLatin1String(name));
        // Turned upright, 96x64 becomes 64x96, and a long side of 48 gives 32x48. A picture left
        // lying would be 48x32.
        EXPECT_EQ(written.width(), 32) << name;
        EXPECT_EQ(written.height(), 48) << name;
    }
    DecodeOptions options;
    // The check needs the profile the JPEG itself carries, so the decoder is asked to keep the
    // colours; the comparison is then byte for byte.
    options.colour = ColourMode::Keep;
    const QByteArray wide = readFile(out() + u"/wide-s.jpg"_s);
    EXPECT_EQ(openPhotoDecoder(wide, options)->colour().profile, wideGamutProfile());
}

}  // namespace
}  // namespace kobaru
