// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/heif_decoder.h"
#include "decode_checks.h"

#include "reference_decode.h"

#include "colour_profiles.h"
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"
#include "core/metadata/metadata_payloads.h"
#include "core/base/photo_metadata.h"
#include "test_pictures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The fixtures are made by heif-enc (libheif's encoder, with x265 and aom),
// ImageMagick and exiftool; the reference decode is heif-convert's, the
// same library's own tool, so the pixels must match exactly. The turns
// (irot, imir) are written into heif-enc's files box by box here, as no
// installed tool writes them.

namespace kobaru {
namespace {

using testing::programOutput;
using testing::readFile;
using testing::writeFile;

// Near-lossless RGB (heif-enc's own advice): no chroma subsampling, no
// YCbCr matrix.
const QStringList kLossless{QStringLiteral("-L"), QStringLiteral("-p"),
                            QStringLiteral("chroma=444"),
                            QStringLiteral("--matrix_coefficients=0")};

// Copies the samples into a vector, which compares by value. It takes the bytes as one run, so
// rows must lie back to back without padding.
std::vector<std::uint8_t> pixelsOf(const Picture& picture) {
    return {picture.bits(), picture.bits() + picture.byteCount()};
}

// The raw samples follow the header unchanged, which is a valid P6 file only while a picture holds
// three 8-bit samples a pixel with no gap between rows.
QByteArray ppmOf(const Picture& picture) {
    QByteArray ppm =
        QStringLiteral("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1();
    ppm.append(reinterpret_cast<const char*>(picture.bits()),
               static_cast<qsizetype>(picture.byteCount()));
    return ppm;
}

// A 16-bit PPM of random samples, most of them not multiples of 257.
QByteArray wide16BitPpm(int width, int height) {
    // A maximum of 65535 makes each sample two bytes, the high byte first.
    QByteArray ppm = QStringLiteral("P6\n%1 %2\n65535\n").arg(width).arg(height).toLatin1();
    // A fixed seed gives the same picture on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height * 3; ++i) {
        // A linear congruential step that wraps at 32 bits. The sample is taken from the upper 16
        // bits, because the low bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        ppm.append(static_cast<char>(state >> 24));
        ppm.append(static_cast<char>(state >> 16));
    }
    return ppm;
}

// Makes the fixtures in a temporary folder that is deleted with the object, so the paths it
// returns are good only while it lives. A name used twice overwrites the earlier file.
class HeifFiles {
  public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A PNG of `picture` by ImageMagick, with the alpha ramp (0 at the top
    // left to 255 at the bottom right) when asked for, then `more` options.
    QString png(const QString& name, const Picture& picture, bool alpha = false,
                const QStringList& more = {}) const {
        // The samples reach ImageMagick as a PPM beside the PNG, with the same stem.
        writeFile(path(name + QStringLiteral(".ppm")), ppmOf(picture));
        QStringList arguments{path(name + QStringLiteral(".ppm"))};
        if (alpha) {
            // The ramp divides by w+h-2, the largest i+j: at 16 x 12 the last pixel is (15, 11),
            // and 26/26 gives full opacity. "+channel" ends the restriction to alpha, so that the
            // options in `more` act on all channels again.
            arguments << QStringLiteral("-alpha") << QStringLiteral("set")
                      << QStringLiteral("-channel") << QStringLiteral("A") << QStringLiteral("-fx")
                      << QStringLiteral("(i+j)/(w+h-2)") << QStringLiteral("+channel");
        }
        // The PNG24 and PNG32 prefixes fix the kind of file written; otherwise ImageMagick chooses
        // one by content, such as a palette for few colours. `more` must stand before the output
        // name to take effect.
        arguments << more
                  << (alpha ? QStringLiteral("PNG32:") : QStringLiteral("PNG24:")) +
                         path(name + QStringLiteral(".png"));
        programOutput(QStringLiteral("convert"), arguments);
        return path(name + QStringLiteral(".png"));
    }

    // heif-enc's file of `png` (AVIF with "-A" among `options`).
    QString encode(const QString& name, const QString& png, const QStringList& options) const {
        const QString out = path(name);
        // The list is copied because `options` is const and << appends in place.
        programOutput(QStringLiteral("heif-enc"), QStringList(options)
                                                 << png << QStringLiteral("-o") << out);
        return out;
    }

  private:
    QTemporaryDir dir_;
};

// heif-convert's picture of a HEIF file, composited over white by the rule
// for 8-bit alpha.
Picture referenceOf(const QString& heif) {
    // Written next to the HEIF file, so it is removed with the same temporary folder.
    const QString png = heif + QStringLiteral(".ref.png");
    programOutput(QStringLiteral("heif-convert"), {QStringLiteral("--quiet"), heif, png});
    // The raw RGBA read below carries no size of its own, so the size is asked for separately, as
    // text like "16 12".
    const QStringList size =
        QString::fromLatin1(programOutput(QStringLiteral("identify"),
                                     {QStringLiteral("-format"), QStringLiteral("%w %h"), png}))
            .split(QLatin1Char(' '));
    const QByteArray rgba =
        programOutput(QStringLiteral("convert"),
                 {png, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
    // Without two numbers there is no size to build a picture with. The tests check the
    // reference's size before its pixels, so they stop there.
    if (size.size() != 2) {
        return {};
    }
    Picture picture = Picture::rgb(size[0].toInt(), size[1].toInt());
    // Four RGBA bytes stand against three RGB ones: 16 x 12 pixels are 576 bytes here and must be
    // 768 there. Anything else would make the loop below read past the end or mix up pixels.
    if (rgba.size() != static_cast<qsizetype>(picture.byteCount() / 3 * 4)) {
        ADD_FAILURE() << "heif-convert's picture of " << heif.toStdString() << " was not read";
        return {};
    }
    for (std::size_t i = 0; i < picture.byteCount() / 3; ++i) {
        const unsigned a = static_cast<std::uint8_t>(rgba[static_cast<qsizetype>(4 * i + 3)]);
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned v = static_cast<std::uint8_t>(rgba[static_cast<qsizetype>(4 * i + c)]);
            // Adding 127 before dividing by 255 rounds to nearest. With a = 128 and v = 100 the
            // sum is 12800 + 32385 + 127 = 45312, which gives 177. An alpha of 255 keeps v exactly
            // and an alpha of 0 gives 255, pure white.
            picture.bits()[3 * i + c] =
                static_cast<std::uint8_t>((a * v + (255u - a) * 255u + 127u) / 255u);
        }
    }
    return picture;
}

// Goes through the general decodePhoto, so the format has to be recognised from the bytes alone;
// no file name is passed on.
Picture decoded(const QByteArray& file, DecodeOptions options = {}) {
    return decodePhoto(file, options);
}

// --- Turns written into a HEIF file ---------------------------------------

unsigned readBig(const QByteArray& bytes, qsizetype at, int size) {
    // Holds fields of up to 4 bytes. A size of 0, which iloc uses for a field that is absent,
    // reads as 0. The cast to an unsigned byte keeps values from 0x80 up from spreading their sign
    // over the higher bits.
    unsigned value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// Fills the field from its last byte backwards, the lowest 8 bits first. Bits that do not fit are
// dropped, and a size of 0 writes nothing.
void writeBig(QByteArray& bytes, qsizetype at, int size, unsigned value) {
    for (int i = size - 1; i >= 0; --i, value >>= 8) {
        bytes[at + i] = static_cast<char>(value & 0xFF);
    }
}

// A box's size is its first 4 bytes and counts its header and all the boxes inside it. Bytes put
// into an inner box must therefore be added to each box around it too, or a reader loses its
// place.
void growBox(QByteArray& bytes, qsizetype at, qsizetype by) {
    writeBig(bytes, at, 4, readBig(bytes, at, 4) + static_cast<unsigned>(by));
}

// Where the box of `type` starts among the boxes from `from` to `to`; -1 if
// none.
qsizetype findBox(const QByteArray& bytes, qsizetype from, qsizetype to, const char* type) {
    // A box header is 8 bytes, 4 of size and 4 of type; fewer bytes than that cannot start another
    // box.
    while (from + 8 <= to) {
        const qsizetype size = readBig(bytes, from, 4);
        if (bytes.mid(from + 4, 4) == type) {
            return from;
        }
        // Sizes 0 (up to the end of the file) and 1 (a 64-bit size follows) have special meanings
        // that this walk does not follow. Stopping here also keeps a size of 0 from looping
        // forever.
        if (size < 8) {
            return -1;
        }
        from += size;
    }
    return -1;
}

// Also the place where the next sibling starts, and where something is inserted to become the last
// child of `box`.
qsizetype endOf(const QByteArray& bytes, qsizetype box) {
    return box + readBig(bytes, box, 4);
}

// Moves every extent that iloc places at a file offset (construction method
// 0: in mdat, after the meta box) by `by` bytes.
void moveExtents(QByteArray& heif, qsizetype iloc, unsigned by) {
    // iloc is a full box: 8 bytes of size and type, a version byte and 3 of flags, so its own
    // fields start at 12. They open with field widths packed two to a byte: 0x44 at 12 means
    // offsets and lengths of 4 bytes each.
    const int version = heif[iloc + 8];
    const int offsetSize = static_cast<std::uint8_t>(heif[iloc + 12]) >> 4;
    const int lengthSize = heif[iloc + 12] & 0xF;
    const int baseSize = static_cast<std::uint8_t>(heif[iloc + 13]) >> 4;
    // The low half of this byte is an index width only in versions 1 and 2; in version 0 it is
    // reserved.
    const int indexSize = version == 1 || version == 2 ? heif[iloc + 13] & 0xF : 0;
    // The item count and the item IDs share this width.
    const int idSize = version < 2 ? 2 : 4;
    qsizetype at = iloc + 14;
    const unsigned items = readBig(heif, at, idSize);
    at += idSize;
    for (unsigned item = 0; item < items; ++item) {
        // The item's ID is skipped: items are moved whatever they hold, so that metadata items
        // follow along with the picture.
        at += idSize;
        int method = 0;
        if (version == 1 || version == 2) {
            // Version 0 has no such field, and its offsets count from the start of the file, which
            // is what the default of 0 stands for. Other methods place data relative to something
            // else and are left alone.
            method = static_cast<int>(readBig(heif, at, 2) & 0xF);
            at += 2;
        }
        at += 2;  // data_reference_index
        const qsizetype base = at;
        at += baseSize;
        const unsigned extents = readBig(heif, at, 2);
        at += 2;
        // Extent offsets are added to the base, so moving the base moves them all; changing both
        // would shift the data twice. With a base of 1000, an extent at 20 and a move of 10, the
        // data goes from 1020 to 1030.
        if (method == 0 && baseSize > 0) {
            writeBig(heif, base, baseSize, readBig(heif, base, baseSize) + by);
        }
        for (unsigned e = 0; e < extents; ++e) {
            at += indexSize;
            // Without a base field each extent holds its full file offset and is moved by itself.
            if (method == 0 && baseSize == 0) {
                writeBig(heif, at, offsetSize, readBig(heif, at, offsetSize) + by);
            }
            at += offsetSize + lengthSize;
        }
    }
}

// `heif` with `properties` (whole boxes, such as irot and imir, in the order
// they apply) added to its ipco box and given to its primary item in ipma.
QByteArray withProperties(QByteArray heif, const std::vector<QByteArray>& properties) {
    // meta is a full box, so its children start 12 bytes in, after version and flags. iprp and
    // ipco are plain boxes, whose children start after 8.
    const qsizetype meta = findBox(heif, 0, heif.size(), "meta");
    const qsizetype pitm = findBox(heif, meta + 12, endOf(heif, meta), "pitm");
    const qsizetype iprp = findBox(heif, meta + 12, endOf(heif, meta), "iprp");
    const qsizetype ipco = findBox(heif, iprp + 8, endOf(heif, iprp), "ipco");
    const qsizetype ipma = findBox(heif, iprp + 8, endOf(heif, iprp), "ipma");
    // The edits below rely on this order: ipma after ipco, so that inserting into ipma leaves ipco
    // where it was found, and no mdat before meta, since data lying there would not move while its
    // offsets would be changed.
    if (meta < 0 || pitm < 0 || iprp < 0 || ipco < 0 || ipma < ipco ||
        findBox(heif, 0, meta, "mdat") >= 0) {
        ADD_FAILURE() << "heif-enc's boxes are not where this expects them";
        return heif;
    }
    // Version 0 of pitm stores the item ID in 2 bytes, later versions in 4.
    const unsigned primary =
        heif[pitm + 8] == 0 ? readBig(heif, pitm + 12, 2) : readBig(heif, pitm + 12, 4);
    // ipma refers to properties by their place in ipco, counted from 1, so the boxes already there
    // must be counted to number the new ones.
    unsigned existing = 0;
    for (qsizetype at = ipco + 8; at < endOf(heif, ipco); at = endOf(heif, at)) {
        ++existing;
    }

    // The primary item's new associations, essential, to the new properties;
    // ipma lies after ipco, so it is edited first.
    const int version = heif[ipma + 8];
    // The lowest flag bit selects associations of 2 bytes with 15-bit indexes; otherwise each is 1
    // byte with a 7-bit index.
    const bool wideIndex = (heif[ipma + 11] & 1) != 0;
    const int idSize = version < 1 ? 2 : 4;
    QByteArray associations;
    for (std::size_t p = 0; p < properties.size(); ++p) {
        // The top bit marks an association as essential. With 5 properties present the first new
        // one is number 6, written as 0x86 in the narrow form or as 0x80 0x06 in the wide one.
        const unsigned index = existing + 1 + static_cast<unsigned>(p);
        if (wideIndex) {
            associations.append(static_cast<char>(0x80 | (index >> 8)));
        }
        associations.append(static_cast<char>(wideIndex ? index & 0xFF : 0x80 | index));
    }
    // Entries vary in length, so the primary item's can be reached only by stepping over those
    // before it: an ID, a count byte, then that many associations.
    const unsigned entries = readBig(heif, ipma + 12, 4);
    qsizetype at = ipma + 16;
    for (unsigned e = 0; e < entries; ++e) {
        const unsigned id = readBig(heif, at, idSize);
        const qsizetype countAt = at + idSize;
        const int count = static_cast<std::uint8_t>(heif[countAt]);
        at = countAt + 1 + count * (wideIndex ? 2 : 1);
        if (id == primary) {
            // Properties apply in the order they are associated, so the new ones go after the
            // item's existing ones. The count byte lies before the insertion point and keeps its
            // place.
            heif.insert(at, associations);
            heif[countAt] = static_cast<char>(count + static_cast<int>(properties.size()));
            growBox(heif, ipma, associations.size());
            break;
        }
    }
    QByteArray boxes;
    for (const QByteArray& property : properties) {
        boxes.append(property);
    }
    // The insertion point is read from ipco's old size, so the box is grown only afterwards.
    // Appending at the end keeps the existing properties' numbers valid.
    heif.insert(endOf(heif, ipco), boxes);
    growBox(heif, ipco, boxes.size());
    // iprp holds both ipco and ipma, and meta holds iprp, so both grow by the sum. One irot adds 9
    // bytes of box and, in the narrow form, 1 of association: 10.
    const qsizetype growth = boxes.size() + associations.size();
    growBox(heif, iprp, growth);
    growBox(heif, meta, growth);
    // iloc is looked up only now, as it may lie after the inserted bytes. The data behind meta has
    // moved by the same growth, and without this step the offsets would point that many bytes too
    // early.
    moveExtents(heif, findBox(heif, meta + 12, endOf(heif, meta), "iloc"),
                static_cast<unsigned>(growth));
    return heif;
}

// An irot box: `quarterTurns` anticlockwise.
QByteArray irot(int quarterTurns) {
    // The length is given because the text starts with zero bytes. The size of 9 is the 8-byte
    // header and the one byte of data appended here.
    return QByteArray("\0\0\0\x09irot", 8) + static_cast<char>(quarterTurns);
}

// An imir box: mirrored about a vertical (0) or horizontal (1) axis.
QByteArray imir(int axis) {
    return QByteArray("\0\0\0\x09imir", 8) + static_cast<char>(axis);
}

// --- Pixels ---------------------------------------------------------------

struct EncodedCase {
    // Serves as the failure trace, the encoded file's name and the stem of its PNG, so it must be
    // unique among the cases.
    const char* name;
    int width;
    int height;
    bool alpha;
    // These pick the codec: AVIF comes from "-A" among them, not from the name's ending.
    QStringList options;
};

// Each case takes one random picture through PNG and heif-enc, then decodes the result both with
// heif-convert and here. A lossy file is no obstacle to an exact match, since both start from the
// same coded data.
TEST(HeifDecoder, DecodesAsLibheifsOwnTool) {
    const QStringList avif{QStringLiteral("-A")};
    const std::vector<EncodedCase> cases{
        {"heic.heic", 16, 12, false, kLossless},
        // 4:2:0 at odd sides: the codec's picture is larger and cropped.
        {"heic-lossy-odd.heic", 15, 9, false, {QStringLiteral("-q"), QStringLiteral("50")}},
        {"heic-alpha.heic", 16, 12, true, kLossless},
        {"avif.avif", 16, 12, false, avif + kLossless},
        {"avif-alpha.avif", 17, 11, true,
         avif + QStringList{QStringLiteral("-q"), QStringLiteral("60")}},
    };
    const HeifFiles files;
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString heif =
            files.encode(QString::fromLatin1(c.name),
                         files.png(QString::fromLatin1(c.name),
                                   testing::randomPicture(c.width, c.height, 7), c.alpha),
                         c.options);
        const Picture reference = referenceOf(heif);
        // Checks the reference itself first: a tool that failed would otherwise show up as a
        // decoder error.
        ASSERT_EQ(reference.width(), c.width);
        ASSERT_EQ(reference.height(), c.height);
        const QByteArray bytes = readFile(heif);
        const auto decoder = openPhotoDecoder(bytes, {});
        // The size must be right as soon as the file is opened, before any pixels are decoded, and
        // be the cropped one, 15 x 9 in the odd case.
        EXPECT_EQ(decoder->width(), c.width);
        EXPECT_EQ(decoder->height(), c.height);
        EXPECT_FALSE(decoder->paletteOutput());
        EXPECT_EQ(pixelsOf(decoded(bytes)), pixelsOf(reference));
        // Nothing to turn: the same picture either way.
        DecodeOptions unturned;
        unturned.applyOwnTurns = false;
        EXPECT_EQ(pixelsOf(decoded(bytes, unturned)), pixelsOf(reference));
    }
}

// heif-convert widens 10 bits to 16 by a shift (checked here); ImageMagick
// would then round 16 bits to 8, not 10 bits to 8. The expected bytes are
// therefore the 10-bit samples rounded here: round(v * 255 / 1023).
TEST(HeifDecoder, RoundsTenBitSamplesToNearest) {
    const HeifFiles files;
    // PNG48 below keeps 16 bits a channel on the way to heif-enc; an 8-bit PNG would leave nothing
    // for the 10-bit file to round.
    writeFile(files.path(QStringLiteral("wide.ppm")), wide16BitPpm(16, 12));
    programOutput(QStringLiteral("convert"),
             {files.path(QStringLiteral("wide.ppm")),
              QStringLiteral("PNG48:") + files.path(QStringLiteral("wide.png"))});
    const QString heif =
        files.encode(QStringLiteral("wide.heic"), files.path(QStringLiteral("wide.png")),
                     QStringList{QStringLiteral("-b"), QStringLiteral("10")} + kLossless);
    const QString png = heif + QStringLiteral(".png");
    programOutput(QStringLiteral("heif-convert"), {QStringLiteral("--quiet"), heif, png});
    // Raw samples with the high byte first, the order readBig expects.
    const QByteArray wide =
        programOutput(QStringLiteral("convert"),
                 {png, QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-endian"),
                  QStringLiteral("MSB"), QStringLiteral("rgb:-")});
    ASSERT_EQ(wide.size(), 16 * 12 * 3 * 2);
    std::vector<std::uint8_t> expected;
    bool beyond8Bits = false;
    for (qsizetype i = 0; i < wide.size(); i += 2) {
        const unsigned v16 = readBig(wide, i, 2);
        // Widening 10 bits to 16 by a shift leaves the low 6 bits zero, so shifting back by 6
        // gives the coded sample exactly.
        ASSERT_EQ(v16 & 63u, 0u) << "heif-convert no longer widens by a shift";
        const unsigned v10 = v16 >> 6;
        // An 8-bit sample shifted up to 10 bits is a multiple of 4. One value that is not proves
        // that the file holds finer steps.
        beyond8Bits = beyond8Bits || v10 % 4 != 0;
        // Adding 511 rounds to nearest: a sample of 3 gives (765 + 511) / 1023 = 1, while simply
        // dropping two bits would give 0.
        expected.push_back(static_cast<std::uint8_t>((v10 * 255u + 511u) / 1023u));
    }
    ASSERT_TRUE(beyond8Bits) << "heif-enc wrote 8-bit samples";
    EXPECT_EQ(pixelsOf(decoded(readFile(heif))), expected);
}

// --- Turns ----------------------------------------------------------------

struct TurnCase {
    const char* name;
    // In the order they apply. A quarter turn and a mirror do not commute, so the case with both
    // also checks that order.
    std::vector<QByteArray> properties;
    // True when the quarter turns add up to an odd number, so that 16 x 12 becomes 12 x 16.
    bool sidesSwap;
};

TEST(HeifDecoder, AppliesItsOwnTurnsOnlyWhenAsked) {
    const HeifFiles files;
    const QString plain = files.encode(
        QStringLiteral("plain.heic"),
        files.png(QStringLiteral("plain"), testing::randomPicture(16, 12, 3)), kLossless);
    // All the cases are built from these same bytes, so they differ only in the boxes added.
    const QByteArray plainBytes = readFile(plain);
    const Picture upright = decoded(plainBytes);
    const std::vector<TurnCase> cases{
        {"quarter anticlockwise", {irot(1)}, true},       {"half", {irot(2)}, false},
        {"quarter clockwise", {irot(3)}, true},           {"mirror", {imir(0)}, false},
        {"quarter and mirror", {irot(1), imir(1)}, true},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = files.path(QString::fromLatin1(c.name) + QStringLiteral(".heic"));
        const QByteArray turned = withProperties(plainBytes, c.properties);
        writeFile(name, turned);
        const Picture reference = referenceOf(name);
        ASSERT_EQ(reference.width(), c.sidesSwap ? 12 : 16);
        // If heif-convert ignored the added boxes, a decoder that ignored them too would pass; the
        // reference must differ from the upright picture.
        ASSERT_NE(pixelsOf(reference), pixelsOf(upright)) << "the turn did nothing";

        DecodeOptions options;
        options.saveMarkers = true;
        const auto decoder = openPhotoDecoder(turned, options);
        EXPECT_EQ(decoder->width(), reference.width());
        EXPECT_EQ(decoder->height(), reference.height());
        // Orientation 1 means upright. The turn is already in the pixels, and any other value
        // would lead a caller to turn them again.
        EXPECT_EQ(decoder->orientation(), 1);
        EXPECT_EQ(pixelsOf(decoded(turned, options)), pixelsOf(reference));

        // With the turns off, size and pixels must be those of the file before the boxes were
        // added.
        options.applyOwnTurns = false;
        const auto unturned = openPhotoDecoder(turned, options);
        EXPECT_EQ(unturned->width(), 16);
        EXPECT_EQ(unturned->height(), 12);
        EXPECT_EQ(pixelsOf(decoded(turned, options)), pixelsOf(upright));
    }
}

// --- Colour and metadata ----------------------------------------------------

TEST(HeifDecoder, KeepsOrConvertsItsIccProfile) {
    const HeifFiles files;
    const QByteArray profile = testing::wideGamutProfile();
    writeFile(files.path(QStringLiteral("wide.icc")), profile);
    // The PPM has no profile, so "-profile" only attaches this one and converts no pixels.
    const QString heif = files.encode(
        QStringLiteral("profiled.heic"),
        files.png(QStringLiteral("profiled"), testing::randomPicture(16, 12, 5), false,
                  {QStringLiteral("-profile"), files.path(QStringLiteral("wide.icc"))}),
        kLossless);
    const QByteArray bytes = readFile(heif);
    // Decoded with the default options, as the baseline for both modes below.
    const Picture unmanaged = decoded(bytes);

    DecodeOptions keep;
    keep.colour = ColourMode::Keep;
    const auto kept = openPhotoDecoder(bytes, keep);
    // The profile must come through byte for byte, and the samples unconverted, since they mean
    // the right colours only together with it.
    EXPECT_EQ(kept->colour().profile, profile);
    EXPECT_FALSE(kept->colour().toSrgb);
    EXPECT_EQ(pixelsOf(decoded(bytes, keep)), pixelsOf(unmanaged));

    DecodeOptions srgb;
    srgb.colour = ColourMode::Srgb;
    EXPECT_TRUE(openPhotoDecoder(bytes, srgb)->colour().toSrgb);
    // The expected pixels are the unmanaged ones converted by Little CMS outside the decoder, so a
    // profile that was ignored or applied twice would show.
    EXPECT_EQ(pixelsOf(decoded(bytes, srgb)),
              testing::littleCmsToSrgb(profile, pixelsOf(unmanaged), 3));
}

// The result holds views and not copies, so the bytes they point at must outlive it.
std::vector<QByteArrayView> bodiesAfter(const std::vector<JpegMarker>& markers,
                                        std::string_view id) {
    return metadata_payloads::bodies(markers, metadata_payloads::app1, id);
}

TEST(HeifDecoder, GivesItsExifAndXmpAsJpegMarkersButNeverTheirOrientation) {
    const HeifFiles files;
    const QString plain = files.encode(
        QStringLiteral("tagged.heic"),
        files.png(QStringLiteral("tagged"), testing::randomPicture(16, 12, 9)), kLossless);
    // Turned by irot as a phone does, with the same turn in EXIF.
    const QString tagged = files.path(QStringLiteral("turned.heic"));
    // Three quarter turns anticlockwise are one clockwise, which is what EXIF orientation 6 asks
    // for. The boxes go in before exiftool runs, so it edits the turned file.
    writeFile(tagged, withProperties(readFile(plain), {irot(3)}));
    // The # writes the number 6 itself instead of looking it up as a description.
    programOutput(QStringLiteral("exiftool"),
             {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
              QStringLiteral("-Orientation#=6"), QStringLiteral("-Make=Kobaru test"),
              QStringLiteral("-XMP-dc:Title=Kobaru XMP"), tagged});
    const QByteArray bytes = readFile(tagged);

    DecodeOptions options;
    options.saveMarkers = true;
    const auto decoder = openPhotoDecoder(bytes, options);
    const std::vector<JpegMarker> markers = decoder->markers();
    // The order counts too: the checks below take EXIF from the first marker and XMP from the
    // second.
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_EQ(bodiesAfter(markers, metadata_payloads::exifId).size(), 1u);
    // exiftool writes big-endian TIFF: the block must start at its header.
    EXPECT_TRUE(markers[0].data.startsWith(QByteArray("Exif\0\0MM\0*", 10)));
    const auto xmp = bodiesAfter({markers[1]}, metadata_payloads::xmpId);
    ASSERT_EQ(xmp.size(), 1u);
    EXPECT_TRUE(xmp[0].toByteArray().contains("Kobaru XMP"));
    // The EXIF block still says 6, yet the decoder reports 1 and a width of 12: irot has already
    // turned the 16 x 12 picture, and following the tag as well would turn it twice.
    EXPECT_EQ(photoOrientation(markers), 6);
    EXPECT_EQ(decoder->orientation(), 1);
    EXPECT_EQ(decoder->width(), 12);

    // Markers are collected only on request.
    EXPECT_TRUE(openPhotoDecoder(bytes, {})->markers().empty());
}

TEST(HeifDecoder, SplitsALargeExifBlockOverSeveralMarkers) {
    const HeifFiles files;
    const QString heif = files.encode(
        QStringLiteral("large.heic"),
        files.png(QStringLiteral("large"), testing::randomPicture(16, 12, 11)), kLossless);
    // Longer than one JPEG marker can hold, as its length field has 16 bits.
    const QString comment(70000, QLatin1Char('k'));
    programOutput(QStringLiteral("exiftool"),
             {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
              QStringLiteral("-Orientation#=8"), QStringLiteral("-UserComment=") + comment, heif});

    DecodeOptions options;
    options.saveMarkers = true;
    const std::vector<JpegMarker> markers = openPhotoDecoder(readFile(heif), options)->markers();
    ASSERT_EQ(markers.size(), 2u);
    // The first marker must be filled to the limit, with the rest in the second.
    EXPECT_EQ(markers[0].data.size(), metadata_payloads::maxMarkerPayload);
    EXPECT_TRUE(markers[0].data.startsWith(QByteArray("Exif\0\0", 6)));
    // The identifier opens the block once. Repeated in the second marker, it would land inside the
    // comment when the parts are joined, and the search below would fail.
    EXPECT_FALSE(markers[1].data.startsWith(QByteArray("Exif\0\0", 6)));
    EXPECT_TRUE(QByteArray(markers[0].data + markers[1].data).contains(comment.toLatin1()));
    EXPECT_EQ(photoOrientation(markers), 8);
}

// --- Failures ---------------------------------------------------------------

TEST(HeifDecoder, RefusesDamagedFilesAsBadPicturesOfTheirFormat) {
    const HeifFiles files;
    const Picture picture = testing::randomPicture(16, 12, 13);
    const QByteArray heic = readFile(files.encode(
        QStringLiteral("whole.heic"), files.png(QStringLiteral("whole"), picture), kLossless));
    const QByteArray avif = readFile(files.encode(QStringLiteral("whole.avif"),
                                                  files.png(QStringLiteral("whole"), picture),
                                                  QStringList{QStringLiteral("-A")}));
    struct Damaged {
        const char* name;
        QByteArray bytes;
        const char* format;
    };
    // The 24 and 40 bytes kept at the start still name the format, so each failure must carry it:
    // HEIF or AVIF, not just an unknown file.
    const std::vector<Damaged> cases{
        {"heic: the header only", heic.left(40), "HEIF"},
        {"heic: half", heic.left(heic.size() / 2), "HEIF"},
        {"heic: its last bytes missing", heic.left(heic.size() - 40), "HEIF"},
        {"avif: half", avif.left(avif.size() / 2), "AVIF"},
        {"heic: an ftyp box then noise", heic.left(24) + QByteArray(200, '\x5A'), "HEIF"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            testing::refusedAs(c.bytes, FailureKind::BadPicture, QString::fromLatin1(c.format)));
    }
}

// A grid of 2 x 2 tiles of 512 x 512 coded pixels in a picture of 1024 x 1024,
// its tiles' ispe claiming `tileSide` on each side (written byte by byte
// around one tile heif-enc coded).
QByteArray gridClaimingTilesOf(int tileSide, const QTemporaryDir& dir) {
    // The side is part of the name, so grids of different claims can share a folder.
    const QString file = dir.filePath(QStringLiteral("grid-%1.heic").arg(tileSide));
    programOutput(QStringLiteral("python3"),
                  {QStringLiteral(KOBARU_REGRESSIONS_DIR "/make_header_only_giants.py"),
                   QStringLiteral("--grid"), QString::number(tileSide), file});
    return readFile(file);
}

TEST(HeifDecoder, TakesAGridOnlyWhenItsTilesMakeUpItsPicture) {
    const QTemporaryDir dir;
    // Two tiles of 512 make up 1024 on each side, so this grid must pass. It shows that the
    // refusals below come from the claimed sides and not from the way the file is written.
    const Picture whole = decoded(gridClaimingTilesOf(512, dir));
    EXPECT_EQ(whole.width(), 1024);
    EXPECT_EQ(whole.height(), 1024);
    // Too large by a whole tile, too small to cover it, far too large: each
    // would be allocated by its claim and leave the picture black.
    for (const int side : {1024, 256, 65535}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(testing::refusedAs(gridClaimingTilesOf(side, dir), FailureKind::BadPicture,
                                       QStringLiteral("HEIF")));
    }
}

// libheif's own limits (32768 a side) are raised only for a picture that
// needs it, and a refusal by them says so rather than that memory ran out.
TEST(HeifDecoder, SaysWhenAnImageIsBeyondLibheifsLimits) {
    const HeifFiles files;
    const QByteArray heic = readFile(files.encode(
        QStringLiteral("claims.heic"),
        files.png(QStringLiteral("claims"), testing::randomPicture(16, 12, 23)), kLossless));
    // Without an ispe box the lambda below would change nothing, and the test would check an
    // ordinary file.
    ASSERT_GT(heic.indexOf("ispe"), 0);
    // Every image of the file (heif-enc writes the coded one and the picture
    // derived from it) claiming the size.
    const auto claiming = [&](quint32 width, quint32 height) {
        QByteArray bytes = heic;
        // Searches the raw bytes instead of walking the boxes, going on after each match so that
        // every ispe is changed.
        for (qsizetype ispe = bytes.indexOf("ispe"); ispe > 0;
             ispe = bytes.indexOf("ispe", ispe + 4)) {
            // The match is at the type: 4 bytes of type and 4 of version and flags come before the
            // width, so the width is at +8 and the height at +12.
            qToBigEndian(width, reinterpret_cast<uchar*>(bytes.data()) + ispe + 8);
            qToBigEndian(height, reinterpret_cast<uchar*>(bytes.data()) + ispe + 12);
        }
        return bytes;
    };
    // More pixels than are read at all: the limit stays, and says so.
    const QByteArray beyond = claiming(65535, 65535);
    EXPECT_TRUE(testing::refusedAs(beyond, FailureKind::BeyondLimits, QStringLiteral("HEIF")));
    try {
        decoded(beyond);
    } catch (const ConversionError& error) {
        // A message about memory would send the user after the wrong cause.
        EXPECT_FALSE(error.failure().detail.contains(QStringLiteral("Memory")))
            << error.failure().detail.toStdString();
    }
    // A panorama longer than libheif's limit is read; this one's coded
    // picture is then found not to be the size it claims.
    try {
        // 40000 is above the limit of 32768 a side, but with 1000 rows it is only 40 million
        // pixels. The coded picture is still 16 x 12, so the claim must fail at that later
        // comparison, with the claimed size in the message.
        decoded(claiming(40000, 1000));
        ADD_FAILURE() << "decoded";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.failure().kind, FailureKind::BadPicture) << error.what();
        EXPECT_TRUE(error.failure().detail.contains(QStringLiteral("40000 × 1000")))
            << error.failure().detail.toStdString();
    }
}

// VVC: a compression libheif 1.15 knows by name but has no decoder for.
TEST(HeifDecoder, SaysWhenItsCompressionCannotBeDecodedHere) {
    const HeifFiles files;
    const QByteArray heic = readFile(files.encode(
        QStringLiteral("vvc.heic"),
        files.png(QStringLiteral("vvc"), testing::randomPicture(16, 12, 19)), kLossless));
    // The codes have the same length, so no box size or offset changes. The replacement works in
    // place and is therefore done on a copy, which keeps the original for the check that something
    // was replaced.
    const QByteArray vvc = QByteArray(heic).replace("hvc1", "vvc1");
    ASSERT_NE(vvc, heic);
    try {
        decoded(vvc);
        // Reached only if nothing was thrown; without it a successful decode would pass unnoticed.
        ADD_FAILURE() << "decoded";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.failure().kind, FailureKind::BadPicture);
        EXPECT_TRUE(error.failure().detail.contains(QStringLiteral("this build of libheif")))
            << error.failure().detail.toStdString();
    }
}

TEST(HeifDecoder, StopsWhenAskedAndRefusesWhatMemoryCannotHold) {
    const HeifFiles files;
    const QByteArray heic = readFile(files.encode(
        QStringLiteral("small.heic"),
        files.png(QStringLiteral("small"), testing::randomPicture(64, 48, 17)), kLossless));
    StopFlag stop;
    // Requested before decoding starts, so the outcome does not depend on timing.
    stop.request();
    DecodeOptions stopped;
    stopped.stop = &stop;
    EXPECT_THROW(decoded(heic, stopped), ConversionStopped);

    DecodeOptions small;
    // Exactly the 9216 bytes of the finished RGB picture. Decoding needs more than that at once,
    // so the refusal shows that the working memory is counted as well.
    small.memoryLimit = 64 * 48 * 3;
    EXPECT_TRUE(testing::refusedAs(heic, FailureKind::OutOfMemory, {}, small));
}

// --- The whole conversion ---------------------------------------------------

TEST(HeifDecoder, ConvertsToAJpegOfTheTurnedSize) {
    const HeifFiles files;
    // The quarter turn makes the 64 x 48 picture 48 x 64.
    const QByteArray heic = withProperties(
        readFile(files.encode(QStringLiteral("photo.heic"),
                              files.png(QStringLiteral("photo"), testing::gradientPicture(64, 48)),
                              {QStringLiteral("-q"), QStringLiteral("80")})),
        {irot(1)});
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "turns followed" : "turns not followed");
        // Fitted into 32, the turned 48 x 64 is halved to 24 x 32. With the turns not followed, 64
        // x 48 becomes 32 x 24, so the two results cannot be confused.
        EXPECT_EQ(testing::convertedSize(heic, 32, follow), follow ? QSize(24, 32) : QSize(32, 24));
    }
}

}  // namespace
}  // namespace kobaru
