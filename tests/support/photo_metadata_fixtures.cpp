// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo_metadata_fixtures.h"

#include "core/metadata/exiv2_setup.h"
#include "test_pictures.h"

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/jpgimage.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <random>
#include <stdexcept>
#include <string>

namespace kobaru::testing {
namespace {

// Builds EXIF, XMP, IPTC and ICC metadata as JPEG marker payloads, splices them into a JPEG and
// reads marker segments back out. A fixture passes through photoMetadataMarkers into JpegMarkers,
// whose data starts at the identifier and holds neither the marker code nor the length.
// withMarkers adds those four bytes in front of the payload, and savedMarkers strips them again.
// ICC profiles take a separate path, from fakeIccProfile through iccProfileMarkers to withMarkers.
constexpr int app1 = 0xE1;
constexpr int app2 = 0xE2;
constexpr int app13 = 0xED;
constexpr int startOfScan = 0xDA;

JpegMarker markerOf(int code, const char* id, std::size_t idSize, const void* body,
                    std::size_t bodySize) {
    JpegMarker marker;
    marker.code = code;
    // The identifiers contain NUL bytes, so both parts are appended with explicit sizes. The bytes
    // are copied, so the caller's buffers may go once this returns.
    marker.data.append(id, static_cast<qsizetype>(idSize));
    marker.data.append(static_cast<const char*>(body), static_cast<qsizetype>(bodySize));
    return marker;
}

JpegMarker exifMarker(const PhotoMetadataFixture& fixture) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Kobaru test";
    exif["Exif.Photo.UserComment"] = "charset=Ascii made by the tests";
    if (fixture.orientation >= 0) {
        // The integer type of the cast picks the type of the EXIF value: 16 bits unsigned here, 32
        // bits for the dimensions below.
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(fixture.orientation);
    }
    if (fixture.pixelWidth > 0) {
        exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(fixture.pixelWidth);
        exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(fixture.pixelHeight);
    }
    if (fixture.thumbnail) {
        const QByteArray thumbnail = jpegOf(gradientPicture(16, 12));
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(thumbnail.constData()), thumbnail.size());
    }
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, fixture.bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian,
                              exif);
    return markerOf(app1, "Exif\0\0", 6, blob.data(), blob.size());
}

JpegMarker xmpMarker(const PhotoMetadataFixture& fixture) {
    // Held until the return, so that it covers the building of the packet as well as its encoding.
    const auto lock = exiv2_setup::lockXmp();
    Exiv2::XmpData xmp;
    xmp["Xmp.dc.title"] = "lang=x-default Kobaru test";
    xmp["Xmp.xmp.Rating"] = "4";
    if (fixture.orientation >= 0) {
        xmp["Xmp.tiff.Orientation"] = std::to_string(fixture.orientation);
    }
    if (fixture.pixelWidth > 0) {
        xmp["Xmp.exif.PixelXDimension"] = std::to_string(fixture.pixelWidth);
        xmp["Xmp.exif.PixelYDimension"] = std::to_string(fixture.pixelHeight);
    }
    std::string packet;
    if (Exiv2::XmpParser::encode(packet, xmp) != 0) {
        throw std::runtime_error("fixture XMP encoding failed");
    }
    return markerOf(app1, "http://ns.adobe.com/xap/1.0/\0", 29, packet.data(), packet.size());
}

JpegMarker iptcMarker() {
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "Kobaru test caption";
    iptc["Iptc.Application2.Keywords"] = "kobaru";
    // With no existing block to merge into (null, size 0), this makes a fresh Photoshop resource
    // block. The DataBuf owns the bytes, and markerOf copies them before it is destroyed.
    const Exiv2::DataBuf resources = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
    return markerOf(app13, Exiv2::Photoshop::ps3Id_, 14, resources.pData_,
                    static_cast<std::size_t>(resources.size_));
}

// Plain char may be signed, in which case 0xFF would read as -1 and never equal the marker prefix.
std::uint8_t byteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

// Calls `visit(code, segmentStart, segmentLength)` for each segment before SOS.
template <typename Visit>
void forEachSegment(const QByteArray& jpeg, Visit visit) {
    // Starts behind the two bytes of SOI.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byteAt(jpeg, at) == 0xFF) {
        const int code = byteAt(jpeg, at + 1);
        if (code == startOfScan) {
            return;
        }
        // The length field counts its own two bytes but not the 0xFF and the code. FF E1 00 10
        // gives 16, so the whole segment is 18 bytes; the step is at least 2, so the walk ends
        // even on a zero length.
        const qsizetype length = byteAt(jpeg, at + 2) << 8 | byteAt(jpeg, at + 3);
        visit(code, at, 2 + length);
        at += 2 + length;
    }
}

}  // namespace

std::vector<JpegMarker> photoMetadataMarkers(const PhotoMetadataFixture& fixture) {
    // Has to come before the marker functions below, which all call exiv2.
    exiv2_setup::prepare();
    std::vector<JpegMarker> markers{exifMarker(fixture)};
    if (fixture.xmp) {
        markers.push_back(xmpMarker(fixture));
    }
    if (fixture.iptc) {
        markers.push_back(iptcMarker());
    }
    return markers;
}

QByteArray withMarkers(const QByteArray& jpeg, const std::vector<JpegMarker>& markers) {
    qsizetype at = 2;
    if (jpeg.size() > 6 && byteAt(jpeg, 2) == 0xFF && byteAt(jpeg, 3) == 0xE0) {
        // Skips a leading APP0: with a length field of 16, `at` becomes 2 + 2 + 16 = 20. An APP0
        // further back is not looked for.
        at += 2 + (byteAt(jpeg, 4) << 8 | byteAt(jpeg, 5));
    }
    QByteArray segments;
    for (const JpegMarker& marker : markers) {
        // Has to fit in two bytes, so a payload may hold at most 65533 bytes.
        const qsizetype length = marker.data.size() + 2;
        segments.append('\xFF');
        segments.append(static_cast<char>(marker.code));
        segments.append(static_cast<char>(length >> 8));
        segments.append(static_cast<char>(length & 0xFF));
        segments.append(marker.data);
    }
    return QByteArray(jpeg).insert(at, segments);
}

QByteArray withPhotoMetadata(const QByteArray& jpeg, const PhotoMetadataFixture& fixture) {
    return withMarkers(jpeg, photoMetadataMarkers(fixture));
}

QByteArray fakeIccProfile(int size) {
    // The fixed seed gives the same noise on every call, so tests can compare profiles byte by
    // byte.
    std::mt19937 random(11);
    QByteArray profile(size, '\0');
    for (char& byte : profile) {
        byte = static_cast<char>(random() & 0xFF);
    }
    // The size goes big endian into the first four bytes, over the noise: 3000 is 0x0BB8 and gives
    // 00 00 0B B8. The replacements below swap equal numbers of bytes, so the size stays true.
    for (int i = 0; i < 4; ++i) {
        profile[i] = static_cast<char>((size >> (8 * (3 - i))) & 0xFF);
    }
    profile.replace(16, 8, "RGB XYZ ");  // for RGB pixels, like a camera's profile
    profile.replace(36, 4, "acsp");
    return profile;
}

std::vector<JpegMarker> iccProfileMarkers(const QByteArray& profile, int chunkSize) {
    // Rounds up: 65520 bytes in chunks of 65519 need 2 markers, the second with a single byte. An
    // empty profile gives none. Number and count are written as one byte each, so a profile may
    // take at most 255 markers.
    const int count = static_cast<int>((profile.size() + chunkSize - 1) / chunkSize);
    std::vector<JpegMarker> markers;
    for (int i = 0; i < count; ++i) {
        JpegMarker marker;
        marker.code = app2;
        // Twelve bytes take in the closing NUL. With the two counters the header is 14 bytes, so a
        // chunk of 65519 fills a marker to the 65533 byte limit.
        marker.data.append("ICC_PROFILE", 12);
        marker.data.append(static_cast<char>(i + 1));
        marker.data.append(static_cast<char>(count));
        marker.data.append(profile.mid(static_cast<qsizetype>(i) * chunkSize, chunkSize));
        markers.push_back(std::move(marker));
    }
    return markers;
}

std::vector<QByteArray> markerSegments(const QByteArray& jpeg, int code) {
    std::vector<QByteArray> segments;
    forEachSegment(jpeg, [&](int found, qsizetype start, qsizetype length) {
        if (found == code) {
            segments.push_back(jpeg.mid(start, length));
        }
    });
    return segments;
}

std::vector<JpegMarker> savedMarkers(const QByteArray& jpeg, int code) {
    std::vector<JpegMarker> markers;
    for (const QByteArray& segment : markerSegments(jpeg, code)) {
        // Drops 0xFF, the code and the two length bytes, leaving the payload as withMarkers takes
        // it.
        markers.push_back(JpegMarker{code, segment.mid(4)});
    }
    return markers;
}

}  // namespace kobaru::testing
