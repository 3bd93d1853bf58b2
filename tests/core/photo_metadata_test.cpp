// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/photo_metadata.h"

#include "photo_metadata_fixtures.h"
#include "test_pictures.h"
#include "tiff_writer.h"

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <QByteArray>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kobaru {
namespace {

using testing::PhotoMetadataFixture;

// The second byte of a JPEG marker, after 0xFF; APPn is 0xE0 + n. EXIF and XMP both travel in
// APP1, ICC profiles in APP2, and Photoshop resources, which hold the IPTC data, in APP13.
constexpr int app1 = 0xE1;
constexpr int app2 = 0xE2;
constexpr int app13 = 0xED;

// --- EXIF blocks written byte by byte, independent of exiv2 -------------

constexpr std::uint16_t typeShort = 3;
constexpr std::uint16_t typeLong = 4;
constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t resolutionUnitTag = 0x0128;

// One directory entry, 12 bytes when written: tag, type, a 4-byte count and a 4-byte value field.
struct IfdEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t value;  // held in the entry itself (count 1)
};

using testing::TiffWriter;

// A TIFF header and an IFD0 holding `entries`, as an EXIF APP1 payload.
QByteArray exifPayload(bool bigEndian, const std::vector<IfdEntry>& entries) {
    TiffWriter tiff(bigEndian);
    tiff.raw(bigEndian ? "MM" : "II", 2);
    tiff.u16(42);
    // IFD0 follows the 8-byte header directly. TIFF offsets count from the byte order mark and not
    // from the Exif prefix, which is why the damaged cases below address bytes as 6 + offset.
    tiff.u32(8);
    tiff.u16(static_cast<std::uint32_t>(entries.size()));
    for (const IfdEntry& entry : entries) {
        tiff.u16(entry.tag);
        tiff.u16(entry.type);
        tiff.u32(1);
        // A SHORT fills the first two bytes of the field in either byte order. Big-endian 6 has to
        // be 00 06 00 00; written as one 32-bit number it would be 00 00 00 06 and read back as 0.
        if (entry.type == typeShort) {
            tiff.u16(entry.value);  // left-justified in the value field
            tiff.u16(0);
        } else {
            tiff.u32(entry.value);
        }
    }
    tiff.u32(0);  // no IFD1
    // The length is passed because the prefix ends in two NUL bytes, which a plain C string
    // conversion would drop.
    return QByteArray("Exif\0\0", 6) + tiff.bytes();
}

// One EXIF marker with the orientation as its second entry, although its tag is the lower number.
// A reader has to look through the entries and can't take the first one or rely on ascending tags.
// The value isn't checked, so out-of-range ones can be made too.
std::vector<JpegMarker> orientationMarkers(int value, bool bigEndian = false) {
    return {{app1, exifPayload(bigEndian,
                               {{resolutionUnitTag, typeShort, 2},
                                {orientationTag, typeShort, static_cast<std::uint32_t>(value)}})}};
}

// --- photoOrientation ------------------------------------------------------

struct OrientationCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores. Names
    // may repeat, since the index is appended.
    const char* name;
    std::vector<JpegMarker> markers;
    int expected;
};

// Builds the table for photoOrientation. Wherever neither EXIF nor XMP yields a value from 1 to 8,
// the expected answer is 1, which means upright.
std::vector<OrientationCase> orientationCases() {
    std::vector<OrientationCase> cases;
    for (int value = 1; value <= 8; ++value) {
        cases.push_back({"little_endian", orientationMarkers(value), value});
        cases.push_back({"big_endian", orientationMarkers(value, true), value});
    }
    cases.push_back({"no_markers", {}, 1});
    cases.push_back(
        {"no_tag", {{app1, exifPayload(false, {{resolutionUnitTag, typeShort, 2}})}}, 1});
    // 0 and 9 lie just outside the valid range on either side and must not be passed on.
    cases.push_back({"value_0", orientationMarkers(0), 1});
    cases.push_back({"value_9", orientationMarkers(9), 1});
    // Orientation is normally a SHORT; the same value stored as a LONG is accepted as well.
    cases.push_back(
        {"value_as_long", {{app1, exifPayload(true, {{orientationTag, typeLong, 6}})}}, 6});
    // Only an APP1 marker that starts with the EXIF header holds EXIF.
    cases.push_back({"exif_in_app2", {{app2, orientationMarkers(6)[0].data}}, 1});
    // Without an EXIF orientation the XMP one counts.
    std::vector<JpegMarker> xmpOnly =
        testing::photoMetadataMarkers({.orientation = 6, .xmp = true});
    // The fixture puts EXIF first, so dropping the first marker leaves the XMP packet with
    // orientation 6. Later cases reuse it as xmpOnly[0].
    xmpOnly.erase(xmpOnly.begin());
    cases.push_back({"xmp_only", xmpOnly, 6});
    std::vector<JpegMarker> exifWithoutTag =
        testing::photoMetadataMarkers({.orientation = -1, .xmp = true});
    // The XMP packet is swapped for one made with orientation 7, leaving an EXIF block without the
    // tag beside an XMP packet that has it.
    exifWithoutTag[1] = testing::photoMetadataMarkers({.orientation = 7, .xmp = true})[1];
    cases.push_back({"xmp_beside_exif_without_tag", exifWithoutTag, 7});
    // EXIF says 3 and XMP says 6: a valid EXIF value wins.
    std::vector<JpegMarker> bothDisagree = orientationMarkers(3);
    bothDisagree.push_back(xmpOnly[0]);
    cases.push_back({"exif_before_xmp", bothDisagree, 3});
    // An EXIF value of 9 counts as absent and not as a reason to give up, so the 6 from XMP is
    // used.
    std::vector<JpegMarker> exifOutOfRange = orientationMarkers(9);
    exifOutOfRange.push_back(xmpOnly[0]);
    cases.push_back({"xmp_when_exif_out_of_range", exifOutOfRange, 6});
    // Cutting off the six prefix bytes leaves a sound TIFF block that nothing marks as EXIF.
    cases.push_back({"no_exif_header", {{app1, orientationMarkers(6)[0].data.mid(6)}}, 1});
    cases.push_back({"first_exif_counts", {orientationMarkers(3)[0], orientationMarkers(6)[0]}, 3});
    cases.push_back(
        {"after_other_app1", {{app1, QByteArray("XYZ\0", 4)}, orientationMarkers(8)[0]}, 8});
    // Damaged blocks.
    cases.push_back({"header_only", {{app1, QByteArray("Exif\0\0", 6)}}, 1});
    // Of the TIFF block 14 bytes remain: the header (8), the entry count (2), and the tag and type
    // of the first entry (4).
    cases.push_back(
        {"truncated_in_entry", {{app1, orientationMarkers(6)[0].data.left(6 + 14)}}, 1});
    QByteArray farIfd = orientationMarkers(6)[0].data;
    // This is the lowest byte of the little-endian offset, which changes from 8 to 127. The block
    // is only 38 bytes long: 8 of header, 2 of count, two entries of 12 and 4 for the next offset.
    farIfd[6 + 4] = '\x7F';  // IFD0 offset far past the end
    cases.push_back({"ifd_past_end", {{app1, farIfd}}, 1});
    QByteArray manyEntries = orientationMarkers(6)[0].data;
    // The count sits right behind the 8-byte header. Both entries are still intact, yet a
    // directory that runs past its block is not used at all.
    manyEntries[6 + 8] = '\xFF';  // 0xFFFF entries promised, two present
    manyEntries[6 + 9] = '\xFF';
    cases.push_back({"too_many_entries", {{app1, manyEntries}}, 1});
    QByteArray badMagic = orientationMarkers(6)[0].data;
    // Overwrites the low byte of the number 42, which every TIFF header carries after its byte
    // order mark.
    badMagic[6 + 2] = 'X';
    cases.push_back({"bad_tiff_magic", {{app1, badMagic}}, 1});
    cases.push_back({"noise", {{app1, QByteArray("Exif\0\0", 6) + QByteArray(300, '\xA5')}}, 1});
    // Made by exiv2, with everything a camera puts around it.
    cases.push_back({"exiv2_made_with_thumbnail_xmp_iptc",
                     testing::photoMetadataMarkers({.orientation = 5,
                                                    .pixelWidth = 64,
                                                    .pixelHeight = 48,
                                                    .thumbnail = true,
                                                    .bigEndian = true,
                                                    .xmp = true,
                                                    .iptc = true}),
                     5});
    return cases;
}

class PhotoOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(PhotoOrientationTest, ReadsTheTagOrOne) {
    ::testing::internal::CaptureStderr();
    const int orientation = photoOrientation(GetParam().markers);
    // Damaged blocks have to be handled quietly. exiv2 prints its warnings to stderr by default,
    // and those must not reach the user's terminal.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(orientation, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Markers, PhotoOrientationTest, ::testing::ValuesIn(orientationCases()),
                         [](const auto& testInfo) {
                             // The index keeps names apart where the table repeats one, such as
                             // little_endian, which occurs once for each value from 1 to 8.
                             return std::string(testInfo.param.name) + "_" +
                                    std::to_string(testInfo.index);
                         });

// --- readCarriedMetadata ----------------------------------------------------

TEST(ReadCarriedMetadataTest, ReadsEachPartThatIsThere) {
    const auto all = readCarriedMetadata(
        testing::photoMetadataMarkers({.orientation = 6, .xmp = true, .iptc = true}));
    EXPECT_TRUE(all.hasExif());
    EXPECT_TRUE(all.hasXmp());
    EXPECT_TRUE(all.hasIptc());

    EXPECT_TRUE(readCarriedMetadata({}).isEmpty());
    // A colour profile doesn't count as carried metadata. The explicit length of 17 keeps the NUL
    // inside the signature and the bytes after it.
    EXPECT_TRUE(readCarriedMetadata({{app2, QByteArray("ICC_PROFILE\0\1\1abc", 17)}}).isEmpty());
}

TEST(ReadCarriedMetadataTest, LeavesOutAPartThatCannotBeRead) {
    // EXIF, XMP and IPTC are read independently: with the first and last damaged, the XMP between
    // them must still come through.
    std::vector<JpegMarker> markers =
        testing::photoMetadataMarkers({.orientation = 6, .xmp = true, .iptc = true});
    // Six bytes of prefix and 14 of TIFF data remain, too few for a whole directory.
    markers[0].data = markers[0].data.left(20);                            // EXIF cut short
    markers[2].data = QByteArray("Photoshop 3.0\0", 14) + "8BIM\4\4junk";  // IPTC resource cut
    ::testing::internal::CaptureStderr();
    const auto metadata = readCarriedMetadata(markers);
    // An XMP packet whose XML breaks off counts as no packet, and as it is the only marker, the
    // whole result is empty.
    const auto broken = readCarriedMetadata(
        {{app1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta><rdf:RDF"}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(metadata.hasExif());
    EXPECT_TRUE(metadata.hasXmp());
    EXPECT_FALSE(metadata.hasIptc());
    EXPECT_TRUE(broken.isEmpty());
}

TEST(ReadCarriedMetadataTest, JoinsPhotoshopResourcesSplitOverTwoMarkers) {
    const JpegMarker iptc = testing::photoMetadataMarkers({.iptc = true}).back();
    // 14 is the length of the signature with its NUL; the cut falls 20 bytes behind it. The second
    // marker repeats the signature, so a reader has to strip it from each piece and join the rest
    // before parsing. Neither half holds the complete resource.
    const qsizetype split = 14 + 20;  // inside the IPTC resource
    const std::vector<JpegMarker> markers{
        {app13, iptc.data.left(split)},
        {app13, QByteArray("Photoshop 3.0\0", 14) + iptc.data.mid(split)}};
    EXPECT_TRUE(readCarriedMetadata(markers).hasIptc());
}

// --- writeCarriedMetadata ---------------------------------------------------

struct ReadBack {
    // Copies of what the reader found, so they stay valid after the image object is gone. The icc
    // member stays empty when the file has no profile.
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    QByteArray icc;
};

// What a real reader finds in `jpeg`: exiv2's own JPEG reader.
ReadBack readBack(const QByteArray& jpeg) {
    // The image reads from the caller's buffer in memory, so `jpeg` has to outlive it; here it
    // does, as the image is local.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                           static_cast<long>(jpeg.size()));
    image->readMetadata();
    ReadBack found{image->exifData(), image->xmpData(), image->iptcData(), {}};
    if (image->iccProfileDefined()) {
        found.icc = QByteArray(reinterpret_cast<const char*>(image->iccProfile()->pData_),
                               image->iccProfile()->size_);
    }
    return found;
}

std::string exifText(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    // "(none)" tells a missing tag from one that is present but empty.
    return it == exif.end() ? "(none)" : it->toString();
}

std::string xmpText(const Exiv2::XmpData& xmp, const char* key) {
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    return it == xmp.end() ? "(none)" : it->toString();
}

std::string iptcText(const Exiv2::IptcData& iptc, const char* key) {
    const auto it = iptc.findKey(Exiv2::IptcKey(key));
    return it == iptc.end() ? "(none)" : it->toString();
}

// The bytes of `jpeg` without the segments `written` added to `original`
// right after SOI/APP0: what must equal the original exactly.
QByteArray withoutInserted(const QByteArray& written, const QByteArray& original) {
    // Start marker (2), APP0 marker (2), then the APP0 length, which is big-endian and counts its
    // own two bytes. With the usual length of 16 this gives 20. `original` therefore has to begin
    // with an APP0 segment. The casts keep a byte above 127 from turning negative.
    const qsizetype at =
        2 + 2 +
        ((static_cast<std::uint8_t>(original[4]) << 8) | static_cast<std::uint8_t>(original[5]));
    // Takes the head up to the insertion point and as many bytes from the end as the original has
    // behind it. Whatever was put between them drops out, and any other change shows in the
    // comparison.
    return written.left(at) + written.right(original.size() - at);
}

QByteArray encoderOutput() {
    return testing::jpegOf(testing::gradientPicture(64, 48));
}

// The parameter is the byte order of the source's EXIF block: true for big-endian.
class WriteAllMetadataTest : public ::testing::TestWithParam<bool> {};

TEST_P(WriteAllMetadataTest, UprightNewSizeNoThumbnailRestKept) {
    const bool bigEndian = GetParam();
    const auto source = readCarriedMetadata(testing::photoMetadataMarkers({.orientation = 6,
                                                                           .pixelWidth = 3000,
                                                                           .pixelHeight = 4000,
                                                                           .thumbnail = true,
                                                                           .bigEndian = bigEndian,
                                                                           .xmp = true,
                                                                           .iptc = true}));
    const QByteArray jpeg = encoderOutput();
    // The JPEG itself is 64 x 48. Passing 120 x 160 shows that the size tags come from the
    // arguments and not from the picture or from the source's 3000 x 4000.
    const QByteArray written = writeCarriedMetadata(jpeg, source, 120, 160);

    const ReadBack found = readBack(written);
    // The source said 6. A viewer would turn an already upright picture again if that value were
    // kept, so both EXIF and XMP have to say 1.
    EXPECT_EQ(exifText(found.exif, "Exif.Image.Orientation"), "1");
    EXPECT_EQ(exifText(found.exif, "Exif.Photo.PixelXDimension"), "120");
    EXPECT_EQ(exifText(found.exif, "Exif.Photo.PixelYDimension"), "160");
    EXPECT_EQ(exifText(found.exif, "Exif.Image.Make"), "Kobaru test");
    // Looks for leftover thumbnail tags, while the check after the loop looks for thumbnail data.
    // The old preview would no longer match the new picture.
    for (const Exiv2::Exifdatum& datum : found.exif) {
        EXPECT_NE(datum.groupName(), "Thumbnail") << datum.key();
    }
    EXPECT_EQ(Exiv2::ExifThumbC(found.exif).copy().size_, 0);
    EXPECT_EQ(xmpText(found.xmp, "Xmp.tiff.Orientation"), "1");
    EXPECT_EQ(xmpText(found.xmp, "Xmp.exif.PixelXDimension"), "120");
    EXPECT_EQ(xmpText(found.xmp, "Xmp.exif.PixelYDimension"), "160");
    // A title is a text with language variants, and exiv2 prints the language in front of it.
    EXPECT_EQ(xmpText(found.xmp, "Xmp.dc.title"), "lang=\"x-default\" Kobaru test");
    EXPECT_EQ(xmpText(found.xmp, "Xmp.xmp.Rating"), "4");
    EXPECT_EQ(iptcText(found.iptc, "Iptc.Application2.Caption"), "Kobaru test caption");
    EXPECT_EQ(iptcText(found.iptc, "Iptc.Application2.Keywords"), "kobaru");

    // EXIF first after APP0, in the source's byte order; nothing else moved.
    const auto app1s = testing::savedMarkers(written, app1);
    // One for EXIF and one for XMP; the IPTC data is in APP13 and doesn't count here.
    ASSERT_EQ(app1s.size(), 2u);
    EXPECT_TRUE(app1s[0].data.startsWith(QByteArray(bigEndian ? "Exif\0\0MM" : "Exif\0\0II", 8)));
    // Offset 20 is where the 2-byte start marker and the 18-byte APP0 segment end, so the EXIF
    // marker must begin exactly there.
    EXPECT_EQ(static_cast<std::uint8_t>(written[20]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(written[21]), app1);
    EXPECT_EQ(withoutInserted(written, jpeg), jpeg);
    // ... and writing it again gives the same bytes.
    EXPECT_EQ(writeCarriedMetadata(jpeg, source, 120, 160), written);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, WriteAllMetadataTest, ::testing::Bool(),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param ? "big_endian" : "little_endian");
                         });

TEST(WriteCarriedMetadataDimensionsTest, SetsOnlyTheDimensionTagsThatAreThere) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Kobaru test";
    // The first two sizes are stored as 32-bit values and the related ones as 16-bit, so both
    // widths are covered.
    exif["Exif.Image.ImageWidth"] = std::uint32_t{3000};
    exif["Exif.Image.ImageLength"] = std::uint32_t{4000};
    exif["Exif.Iop.RelatedImageWidth"] = std::uint16_t{3000};
    exif["Exif.Iop.RelatedImageLength"] = std::uint16_t{4000};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    // The encoder returns a bare TIFF block; the prefix is added by hand, since
    // readCarriedMetadata expects the payload of an APP1 marker.
    const QByteArray payload =
        QByteArray("Exif\0\0", 6) +
        QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));

    const QByteArray written =
        writeCarriedMetadata(encoderOutput(), readCarriedMetadata({{app1, payload}}), 90, 120);
    const ReadBack found = readBack(written);
    EXPECT_EQ(exifText(found.exif, "Exif.Iop.RelatedImageWidth"), "90");
    EXPECT_EQ(exifText(found.exif, "Exif.Iop.RelatedImageLength"), "120");
    // exiv2 leaves the TIFF-only size tags out of a JPEG's EXIF; if they
    // were kept they would have to be right.
    for (const auto& [key, expected] :
         {std::pair{"Exif.Image.ImageWidth", "90"}, std::pair{"Exif.Image.ImageLength", "120"}}) {
        const std::string value = exifText(found.exif, key);
        EXPECT_TRUE(value == "(none)" || value == expected) << key << " " << value;
    }
    // No tag appears that the source did not have.
    EXPECT_EQ(exifText(found.exif, "Exif.Image.Orientation"), "(none)");
    EXPECT_EQ(exifText(found.exif, "Exif.Photo.PixelXDimension"), "(none)");
    EXPECT_TRUE(found.xmp.empty());
    EXPECT_TRUE(found.iptc.empty());
}

TEST(WriteCarriedMetadataTest, KeepsAPacketARewriteWouldOutgrowAsItCame) {
    // Raw '>' in XML text, which a toolkit writes back as "&gt;": rewritten,
    // this packet would no longer fit in one marker.
    const std::string packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<xmp:Label>" +
        std::string(30000, '>') +
        "</xmp:Label></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    // 29 is the length of the XMP signature with its closing NUL. Each '>' would grow from one
    // byte to four, so 30000 become 120000, while a marker's 2-byte length field allows 65535 in
    // all. As it came, the packet fits.
    const JpegMarker xmp{app1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                                   QByteArray::fromStdString(packet)};
    std::vector<JpegMarker> markers = testing::photoMetadataMarkers({.orientation = 6});
    markers.push_back(xmp);
    const auto metadata = readCarriedMetadata(markers);
    ASSERT_TRUE(metadata.hasXmp());

    const QByteArray written = writeCarriedMetadata(encoderOutput(), metadata, 48, 64);
    // The fallback concerns the XMP packet alone; the EXIF block beside it is still rewritten.
    EXPECT_EQ(exifText(readBack(written).exif, "Exif.Image.Orientation"), "1");
    const auto app1s = testing::savedMarkers(written, app1);
    ASSERT_EQ(app1s.size(), 2u);
    // Byte for byte the source's packet, signature included. The EXIF marker comes first, so XMP
    // is the second APP1.
    EXPECT_EQ(app1s[1].data, xmp.data);
}

TEST(WriteCarriedMetadataIccTest, KeepsAProfileOverSeveralMarkersByteForByte) {
    const QByteArray profile = testing::fakeIccProfile(150000);  // three APP2 markers
    // The profile belongs to the JPEG being written to, while the metadata comes from another set
    // of markers that carries no profile.
    const QByteArray jpeg =
        testing::withMarkers(encoderOutput(), testing::iccProfileMarkers(profile));
    const auto source = readCarriedMetadata(testing::photoMetadataMarkers(
        {.orientation = 8, .thumbnail = true, .xmp = true, .iptc = true}));

    const QByteArray written = writeCarriedMetadata(jpeg, source, 48, 64);

    const auto before = testing::markerSegments(jpeg, app2);
    // A marker holds at most 65533 bytes of data, 14 of which go to the ICC signature and
    // numbering. That leaves 65519 for the profile, so 150000 bytes need three.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(testing::markerSegments(written, app2), before);
    EXPECT_EQ(withoutInserted(written, jpeg), jpeg);
    const ReadBack found = readBack(written);
    // exiv2 joins the pieces again, which shows that the inserted segments didn't disturb their
    // order.
    EXPECT_EQ(found.icc, profile);
    EXPECT_EQ(exifText(found.exif, "Exif.Image.Orientation"), "1");
}

TEST(WriteCarriedMetadataTest, NothingToCarryLeavesTheFileAsItIs) {
    const QByteArray jpeg = encoderOutput();
    // With nothing to insert, the result is the input itself; the size arguments have no effect.
    EXPECT_EQ(writeCarriedMetadata(jpeg, CarriedMetadata(), 64, 48), jpeg);
    // Markers that hold no readable metadata carry nothing either.
    const auto unreadable =
        readCarriedMetadata({{app1, QByteArray("Exif\0\0", 6) + QByteArray(40, '\0')}});
    EXPECT_EQ(writeCarriedMetadata(jpeg, unreadable, 64, 48), jpeg);
}

TEST(WriteCarriedMetadataTest, ABrokenFileIsLeftAsItIs) {
    const auto metadata = readCarriedMetadata(testing::photoMetadataMarkers({.orientation = 3}));
    const QByteArray jpeg = encoderOutput();
    // This APP0 claims a length of 64 but only five bytes follow the length field, so the place to
    // insert at would lie behind the end of the data.
    const QByteArray truncatedApp0 = jpeg.left(2) + QByteArray("\xFF\xE0\x00\x40JFIF\0", 9);
    // In order: no data, no JPEG, the start marker alone, the overlong APP0, a file without its
    // start marker, and one that ends right after APP0. The metadata is valid throughout, so only
    // the target can be the reason for leaving the bytes unchanged.
    for (const QByteArray& broken : {QByteArray(), QByteArray("not a jpeg at all"), jpeg.left(2),
                                     truncatedApp0, jpeg.mid(2), jpeg.left(20)}) {
        EXPECT_EQ(writeCarriedMetadata(broken, metadata, 64, 48), broken)
            << broken.toHex().left(40).constData();
    }
}

// An XMP marker with one property in a namespace of its own.
JpegMarker xmpWithOwnNamespace(const std::string& name) {
    // The name serves as XML prefix and as the last part of the namespace address, so it has to
    // begin with a letter and differ from names used before if the namespace is to be new.
    const std::string packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:" +
        name + "=\"http://kobaru.invalid/" + name + "/\" " + name +
        ":Label=\"kept\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return {app1,
            QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + QByteArray::fromStdString(packet)};
}

// Every worker thread of a batch reads and writes metadata at the same time,
// and a photo may bring an XMP namespace exiv2 has not seen yet.
TEST(PhotoMetadataThreadsTest, ManyThreadsAtOnceGiveTheSameBytes) {
    const std::vector<JpegMarker> markers = testing::photoMetadataMarkers({.orientation = 6,
                                                                           .pixelWidth = 64,
                                                                           .pixelHeight = 48,
                                                                           .thumbnail = true,
                                                                           .xmp = true,
                                                                           .iptc = true});
    const QByteArray jpeg = encoderOutput();
    // Worked out before any thread starts, so the workers are measured against an undisturbed
    // single-threaded result.
    const QByteArray expected = writeCarriedMetadata(jpeg, readCarriedMetadata(markers), 48, 64);

    constexpr int threadCount = 4;
    // One counter for each thread. A worker touches only its own element, so no lock is needed,
    // and the result is checked after all have finished.
    std::vector<int> mismatches(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // `t` is captured by value, as the loop goes on changing it while the worker runs; the
        // rest is shared by reference and only read, apart from the counters.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Thread and round together make the name unique, for example kobaru2x17. The 4 x
                // 40 rounds thus bring 160 namespaces, so new ones keep arriving while other
                // threads read and write.
                const std::string name = "kobaru" + std::to_string(t) + "x" + std::to_string(i);
                const QByteArray own = writeCarriedMetadata(
                    jpeg, readCarriedMetadata({xmpWithOwnNamespace(name)}), 48, 64);
                // Checks three things in each round: the orientation is read correctly, the common
                // markers give the expected bytes, and the packet with its own namespace keeps
                // both the namespace and the property's value.
                const bool same =
                    photoOrientation(markers) == 6 &&
                    writeCarriedMetadata(jpeg, readCarriedMetadata(markers), 48, 64) == expected &&
                    own.contains(
                        QByteArray::fromStdString("http://kobaru.invalid/" + name + "/")) &&
                    own.contains("kept");
                mismatches[t] += same ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        // Has to happen before the counters are read and before the vector is destroyed;
        // destroying a thread that wasn't joined would end the process.
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(threadCount, 0));
}

}  // namespace
}  // namespace kobaru
