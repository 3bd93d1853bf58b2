// SPDX-License-Identifier: GPL-3.0-or-later
// "All" carries what a photo has as the photo has it: maker notes with their
// offsets, XMP a toolkit would refuse or outgrow, extended XMP, IPTC over
// several markers and EXIF over several segments. The fixtures are written
// byte by byte; exiv2 only reads.
#include "core/metadata/exif_block.h"
#include "core/metadata/exiv2_setup.h"
#include "core/base/photo_metadata.h"
#include "core/metadata/photoshop_resources.h"

#include "photo_metadata_fixtures.h"
#include "test_pictures.h"
#include "tiff_writer.h"

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <map>
#include <string>

namespace kobaru {
namespace {

using testing::TiffWriter;

// Feeds hand-made JPEG marker payloads to readCarriedMetadata, passes the result to
// carriedMetadataMarkers with a new width and height, and compares what comes out with the source.
// The expected value is mostly the source itself with a few edits patched in: orientation set to
// 1, pixel dimensions set to the new size, and the EXIF thumbnail cut off. Small builders make the
// EXIF, XMP and IPTC blocks, and the tests wrap these in JpegMarker lists, sometimes cut over
// several markers. Where a fixture has to be hard for a reader, or readable by one, a test first
// asserts that it is.
constexpr int app1 = 0xE1;
constexpr int app13 = 0xED;
// The lengths are given because the trailing zeros belong to the identifiers; built from the
// pointer alone, a QByteArray would stop at the first zero.
const QByteArray kExifId("Exif\0\0", 6);
const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtensionId("http://ns.adobe.com/xmp/extension/\0", 35);

// --- a camera's EXIF block, laid out by hand ------------------------------
//
//   0   header            50  "Canon\0"
//   8   IFD0: Make, Orientation 6, EXIF IFD; next: IFD1 at 150
//   56  EXIF IFD: PixelXDimension 4000, PixelYDimension 3000, MakerNote
//   98  maker note (Canon style, offsets from the TIFF header):
//       CameraSettings 4 SHORTs at 128, ImageType "Kobaru maker" at 136
//   150 IFD1: thumbnail at 180   180 the thumbnail, to the end

constexpr qsizetype kOrientationValue = 8 + 2 + 12 + 8;
// An IFD is a 2-byte count, 12 bytes for each entry, then the offset of the next IFD. With three
// entries from 8, that offset stands at 46.
constexpr qsizetype kIfd0Next = 8 + 2 + 3 * 12;
// The value field starts 8 bytes into an entry, after tag, type and count. That puts the width at
// 66 and the height, one entry on, at 78.
constexpr qsizetype kPixelXValue = 56 + 2 + 8;
constexpr qsizetype kPixelYValue = 56 + 2 + 12 + 8;
constexpr qsizetype kMakerNote = 98;
constexpr qsizetype kThumbnail = 180;

// Offsets are literals, so the pieces must be written in exactly this order and size. IFD0 takes 2
// + 36 + 4 bytes from 8 to 50, the make 6 more to 56, the EXIF IFD 42 to 98, and the maker note 52
// to 150. One more entry in an IFD moves everything behind it by 12 and needs the later offsets
// changed too.
QByteArray cameraExif(bool bigEndian) {
    const QByteArray thumbnail = testing::jpegOf(testing::gradientPicture(16, 12));
    TiffWriter t(bigEndian);
    t.raw(bigEndian ? "MM" : "II", 2);
    t.u16(42);
    t.u32(8);
    t.u16(3);
    t.entry(0x010F, 2, 6, 50);
    t.entry(0x0112, 3, 1, 6);
    t.entry(0x8769, 4, 1, 56);
    t.u32(150);
    t.raw("Canon\0", 6);
    t.u16(3);
    t.entry(0xA002, 4, 1, 4000);
    t.entry(0xA003, 4, 1, 3000);
    // 52 bytes: a directory of 2 + 24 + 4, four SHORTs in 8, and 14 of text. A wrong count would
    // hide values from a reader that stays within the note.
    t.entry(0x927C, 7, 52, kMakerNote);
    t.u32(0);
    t.u16(2);
    t.entry(0x0001, 3, 4, 128);
    // The 13 counts the closing zero of the text. The text is written with one zero more, 14
    // bytes, so that IFD1 starts at the even offset 150.
    t.entry(0x0006, 2, 13, 136);
    t.u32(0);
    for (const std::uint32_t v : {4u, 3u, 2u, 1u}) {
        t.u16(v);
    }
    t.raw("Kobaru maker\0\0", 14);
    t.u16(2);
    t.entry(0x0201, 4, 1, kThumbnail);
    t.entry(0x0202, 4, 1, static_cast<std::uint32_t>(thumbnail.size()));
    t.u32(0);
    t.raw(thumbnail);
    return t.bytes();
}

QByteArray written16(std::uint32_t v, bool bigEndian) {
    TiffWriter t(bigEndian);
    t.u16(v);
    return t.bytes();
}
QByteArray written32(std::uint32_t v, bool bigEndian) {
    TiffWriter t(bigEndian);
    t.u32(v);
    return t.bytes();
}

// Keyed by exiv2's names so that two blocks can be compared whole; if a key comes twice, the later
// value stands.
std::map<std::string, std::string> exivValues(const QByteArray& tiff) {
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                              static_cast<std::uint32_t>(tiff.size()));
    std::map<std::string, std::string> values;
    for (const auto& datum : exif) {
        values[datum.key()] = datum.toString();
    }
    return values;
}

// Makes the full round trip and returns the TIFF block without its marker identifier. If no block
// was written the result is empty, so a comparison fails instead of reading through an empty
// result.
QByteArray carriedExif(const std::vector<JpegMarker>& markers, int width, int height) {
    const auto written = carriedMetadataMarkers(readCarriedMetadata(markers), width, height);
    const auto block = readExifBlock(written);
    return block ? block->tiff : QByteArray();
}

// The parameter is the byte order: true for big endian.
class MakerNoteTest : public ::testing::TestWithParam<bool> {};

TEST_P(MakerNoteTest, ComesThroughByteForByteWithItsOffsets) {
    const bool bigEndian = GetParam();
    const QByteArray source = cameraExif(bigEndian);
    const QByteArray tiff = carriedExif({{app1, kExifId + source}}, 120, 90);

    // Only the values that changed changed, where they stood; the thumbnail
    // at the end is gone.
    QByteArray expected = source.left(kThumbnail);
    expected.replace(kOrientationValue, 2, written16(1, bigEndian));
    // The cut at 180 removes the thumbnail's bytes but leaves the 30 bytes of IFD1 at 150. A zero
    // here unlinks that directory, so no reader follows it to a thumbnail that is gone.
    expected.replace(kIfd0Next, 4, written32(0, bigEndian));
    expected.replace(kPixelXValue, 4, written32(120, bigEndian));
    expected.replace(kPixelYValue, 4, written32(90, bigEndian));
    EXPECT_EQ(tiff, expected);

    // A reader finds every maker-note value as before.
    auto before = exivValues(source);
    auto after = exivValues(tiff);
    // Without this the comparison below could pass with the maker note unread on both sides. The
    // text lies at 136, counted from the TIFF header, so it is found only while the note stays at
    // its place.
    ASSERT_EQ(before["Exif.Canon.ImageType"], "Kobaru maker");
    for (const char* changed : {"Exif.Image.Orientation", "Exif.Photo.PixelXDimension",
                                "Exif.Photo.PixelYDimension"}) {
        before.erase(changed);
        after.erase(changed);
    }
    // Thumbnail keys are taken out of the source's values only; one that survived in the output
    // would make the maps differ.
    std::erase_if(before, [](const auto& kv) { return kv.first.starts_with("Exif.Thumbnail"); });
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, MakerNoteTest, ::testing::Bool(), [](const auto& testInfo) {
    return std::string(testInfo.param ? "big_endian" : "little_endian");
});

TEST(CarriedExifTest, AnOrientationOfAnyIntegerTypeComesOutAsOne) {
    for (const std::uint16_t type : {1, 3, 4, 8, 9}) {  // BYTE, SHORT, LONG, SSHORT, SLONG
        TiffWriter t(false);
        t.raw("II", 2);
        t.u16(42);
        t.u32(8);
        t.u16(1);
        t.entry(0x0112, type, 1, 6);
        t.u32(0);
        const std::vector<JpegMarker> source{{app1, kExifId + t.bytes()}};
        // Reading 6 from the source first shows that the type is understood, so the 1 afterwards
        // comes from a rewrite and not from a tag that was passed over.
        ASSERT_EQ(photoOrientation(source), 6) << type;
        EXPECT_EQ(photoOrientation(carriedMetadataMarkers(readCarriedMetadata(source), 9, 9)), 1)
            << type;
    }
}

TEST(SplitExifTest, ABlockOverTwoSegmentsIsCarriedWhole) {
    const QByteArray source = cameraExif(false);
    const qsizetype split = 110;  // inside the maker note
    const std::vector<JpegMarker> markers{{app1, kExifId + source.left(split)},
                                          {app1, source.mid(split)}};
    EXPECT_EQ(photoOrientation(markers), 6);
    const auto written = carriedMetadataMarkers(readCarriedMetadata(markers), 120, 90);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].data.size(), kExifId.size() + split);
    EXPECT_EQ(readExifBlock(written)->tiff, carriedExif({{app1, kExifId + source}}, 120, 90));
}

// --- XMP ------------------------------------------------------------------

QByteArray xmpPacket(const QByteArray& description, qsizetype padding) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
           description + "\n</rdf:RDF></x:xmpmeta>\n" + QByteArray(padding, ' ') +
           "<?xpacket end=\"w\"?>";
}

// The rating twice, as some tools write it: a toolkit refuses the packet.
const QByteArray kDuplicateRating =
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
    "xmp:Rating=\"4\"/>\n"
    "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
    "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:MicrosoftPhoto=\"http://ns.microsoft.com/photo/1.0\" xmp:Rating=\"4\" "
    "tiff:Orientation=\"6\">\n"
    " <dc:subject><rdf:Bag><rdf:li>kobaru &amp; co</rdf:li></rdf:Bag></dc:subject>\n"
    " <MicrosoftPhoto:Rating>75</MicrosoftPhoto:Rating>\n"
    " <exif:PixelXDimension xmlns:exif=\"http://ns.adobe.com/exif/1.0/\">4000"
    "</exif:PixelXDimension>\n"
    "</rdf:Description>";

// Returns the first main packet without its identifier, or nothing if there is none. Extension
// parts start with another identifier and are passed over.
QByteArray carriedXmp(const std::vector<JpegMarker>& markers, int width, int height) {
    for (const JpegMarker& marker :
         carriedMetadataMarkers(readCarriedMetadata(markers), width, height)) {
        if (marker.data.startsWith(kXmpId)) {
            return marker.data.mid(kXmpId.size());
        }
    }
    return {};
}

TEST(CarriedXmpTest, APacketWithADuplicatePropertyKeepsEveryProperty) {
    const QByteArray packet = xmpPacket(kDuplicateRating, 2000);
    {
        // The lock covers this one decode; the braces release it before the code under test runs.
        const auto lock = exiv2_setup::lockXmp();
        Exiv2::XmpData refused;
        ASSERT_NE(Exiv2::XmpParser::decode(refused, packet.toStdString()), 0);
    }
    const std::vector<JpegMarker> markers{{app1, kXmpId + packet}};
    EXPECT_EQ(photoOrientation(markers), 6);  // no EXIF: the XMP orientation counts
    // Both edits are made in the text itself. Going from 4000 to 120 leaves the packet one byte
    // shorter, with its 2000 spaces of padding untouched and both ratings still there.
    QByteArray expected = packet;
    expected.replace("tiff:Orientation=\"6\"", "tiff:Orientation=\"1\"");
    expected.replace(">4000<", ">120<");
    EXPECT_EQ(carriedXmp(markers, 120, 90), expected);
}

TEST(CarriedXmpTest, APacketFillingItsSegmentGivesUpPaddingForLongerNumbers) {
    const QByteArray description =
        "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
        "exif:PixelXDimension=\"9\" exif:PixelYDimension=\"7\"/>";
    // A marker's 16-bit length counts its own two bytes, so 65535 leaves 65533 for the payload,
    // identifier included.
    const qsizetype room = 65533 - kXmpId.size();
    const QByteArray packet =
        xmpPacket(description, room - xmpPacket(description, 0).size());  // fills the segment
    ASSERT_EQ(packet.size(), room);

    QByteArray expected = packet;
    expected.replace("=\"9\"", "=\"1234\"").replace("=\"7\"", "=\"3999\"");
    // Each number grows from one digit to four, 3 bytes more, so 6 spaces before the closing
    // instruction must go for the packet to fit its segment again.
    expected.remove(expected.indexOf("<?xpacket end") - 6, 6);
    EXPECT_EQ(carriedXmp({{app1, kXmpId + packet}}, 1234, 3999), expected);
}

// Extended XMP: the main packet names it by the GUID of its parts.
const QByteArray kGuid = "0123456789ABCDEF0123456789ABCDEF";

// Behind the identifier and GUID come the length of the whole extension, not of this part, and the
// part's offset, both big endian. From these a reader can tell that a part is missing. The last
// part may ask for more than is left, as mid stops at the end.
JpegMarker extensionPart(const QByteArray& extension, qsizetype offset, qsizetype size) {
    TiffWriter lengths(true);
    lengths.u32(static_cast<std::uint32_t>(extension.size()));
    lengths.u32(static_cast<std::uint32_t>(offset));
    return {app1, kExtensionId + kGuid + lengths.bytes() + extension.mid(offset, size)};
}

TEST(CarriedXmpTest, ExtendedXmpComesWithItsPacketOrGoesWithItsName) {
    const QByteArray main = xmpPacket(
        "<rdf:Description rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
        "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmpNote:HasExtendedXMP=\"" +
            kGuid + "\" tiff:Orientation=\"8\"/>",
        100);
    const QByteArray extension = xmpPacket(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:description>" +
            QByteArray(100000, 'k') + "</dc:description></rdf:Description>",
        0);
    // Over 100000 bytes need two parts: 65000, then the remaining 35000 or so. With 75 bytes of
    // header each stays below the segment limit.
    const std::vector<JpegMarker> parts{extensionPart(extension, 0, 65000),
                                        extensionPart(extension, 65000, 65000)};
    std::vector<JpegMarker> markers{{app1, kXmpId + main}};
    markers.insert(markers.end(), parts.begin(), parts.end());

    auto written = carriedMetadataMarkers(readCarriedMetadata(markers), 60, 80);
    ASSERT_EQ(written.size(), 3u);
    QByteArray upright = main;
    upright.replace("tiff:Orientation=\"8\"", "tiff:Orientation=\"1\"");
    EXPECT_EQ(written[0].data, kXmpId + upright);
    EXPECT_EQ(written[1].data, parts[0].data);
    EXPECT_EQ(written[2].data, parts[1].data);

    // A part missing: the rest of the extension and its name go.
    markers.pop_back();
    written = carriedMetadataMarkers(readCarriedMetadata(markers), 60, 80);
    ASSERT_EQ(written.size(), 1u);
    // The space before the attribute goes with it, and the orientation is still set to 1.
    QByteArray unnamed = upright;
    unnamed.replace(QByteArray(" xmpNote:HasExtendedXMP=\"" + kGuid + "\""), "");
    EXPECT_EQ(written[0].data, kXmpId + unnamed);
}

// --- IPTC -----------------------------------------------------------------

QByteArray dataset(int record, int number, const QByteArray& value) {
    TiffWriter d(true);
    d.raw("\x1C", 1);
    d.raw(QByteArray(1, static_cast<char>(record)) + QByteArray(1, static_cast<char>(number)));
    d.u16(static_cast<std::uint32_t>(value.size()));
    d.raw(value);
    return d.bytes();
}

QByteArray resource(std::uint16_t id, const QByteArray& data) {
    TiffWriter r(true);
    r.raw("8BIM", 4);
    r.u16(id);
    r.u16(0);  // an empty name, padded
    r.u32(static_cast<std::uint32_t>(data.size()));
    r.raw(data);
    // Data is padded to an even length, but the size field does not count the pad: 3001 bytes are
    // announced as 3001 and take 3002.
    if (data.size() % 2 != 0) {
        r.raw("\0", 1);
    }
    return r.bytes();
}

TEST(CarriedIptcTest, IptcOverTwoMarkersComesThroughByteForByte) {
    QByteArray iptc = dataset(1, 90, "\x1B%G") + dataset(2, 0, QByteArray("\0\4", 2)) +
                      dataset(2, 55, "20240501") + dataset(2, 60, "101500");  // no zone
    // Some 84 KB of keywords, more than one marker can hold, so the output has to be split as
    // well.
    for (int i = 0; i < 1500; ++i) {
        iptc += dataset(2, 25, "keyword " + QByteArray::number(i) + QByteArray(40, 'k'));
    }
    const QByteArray kept = resource(0x0404, iptc);
    const QByteArray resources = resource(0x03ED, QByteArray(16, '\1')) + kept +
                                 resource(0x0409, QByteArray(3001, '\2'));  // a thumbnail
    // The cut falls among the keywords, and the remaining 57 KB or so still fit the second marker.
    const qsizetype split = 30000;
    const QByteArray ps("Photoshop 3.0\0", 14);
    const std::vector<JpegMarker> markers{{app13, ps + resources.left(split)},
                                          {app13, ps + resources.mid(split)}};

    const auto written = carriedMetadataMarkers(readCarriedMetadata(markers), 60, 80);
    ASSERT_EQ(written.size(), 2u);
    // The first marker is filled to the limit, so the output is cut afresh and not where the
    // source was.
    EXPECT_EQ(written[0].data.size(), 65533);
    EXPECT_EQ(iptcResources(written), kept);
}

}  // namespace
}  // namespace kobaru
