// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Photos with EXIF, XMP, IPTC and ICC profiles for the tests of every layer,
// made here with exiv2 (never copied from real photos).
//
//   QByteArray photo = withPhotoMetadata(jpegOf(gradientPicture(64, 48)),
//                                        {.orientation = 6, .thumbnail = true});
//
// gives a JPEG file whose EXIF says "turn 90° clockwise to show", as a phone
// writes portraits. The markers are written right after SOI and the JFIF APP0
// marker, where cameras put them.

#include "core/base/photo_metadata.h"

#include <QByteArray>

#include <vector>

namespace kobaru::testing {

struct PhotoMetadataFixture {
    // Exif.Image.Orientation (any value is written, 0 and 9 too); -1 leaves
    // the tag out. The EXIF block always holds Exif.Image.Make "Kobaru test"
    // and Exif.Photo.UserComment, so it exists without orientation too.
    int orientation = 1;
    // Exif.Photo.PixelXDimension/PixelYDimension (and in the XMP packet
    // exif:PixelXDimension/PixelYDimension); 0 leaves them out.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // A small JPEG thumbnail in IFD1.
    bool thumbnail = false;
    // TIFF byte order "MM" instead of "II".
    bool bigEndian = false;
    // An XMP APP1 marker: dc:title "Kobaru test", xmp:Rating 4 and, unless
    // orientation is -1, tiff:Orientation.
    bool xmp = false;
    // An IPTC APP13 marker: caption "Kobaru test caption", keyword "kobaru".
    bool iptc = false;
};

// The markers of `fixture` as a decoder saves them: EXIF APP1, then the XMP
// APP1 and the IPTC APP13 when asked for.
std::vector<JpegMarker> photoMetadataMarkers(const PhotoMetadataFixture& fixture);

// `jpeg` with `markers` written right after its SOI and APP0 markers.
QByteArray withMarkers(const QByteArray& jpeg, const std::vector<JpegMarker>& markers);

// `jpeg` with the markers of `fixture`.
QByteArray withPhotoMetadata(const QByteArray& jpeg, const PhotoMetadataFixture& fixture);

// A made-up ICC profile of `size` bytes (at least 128) that readers take as
// one: its header gives its size, the "acsp" signature and RGB as its data
// colour space; the rest is noise.
QByteArray fakeIccProfile(int size);

// The APP2 markers of `profile` ("ICC_PROFILE\0", sequence number from 1,
// marker count, then at most `chunkSize` profile bytes each). libjpeg's
// jpeg_write_icc_profile puts 65519 bytes in each marker.
std::vector<JpegMarker> iccProfileMarkers(const QByteArray& profile, int chunkSize = 65519);

// Every marker segment with `code` (0xE0..0xEF, 0xFE) before the first SOS
// of `jpeg`, each whole (0xFF, code, two length bytes, payload), in order.
std::vector<QByteArray> markerSegments(const QByteArray& jpeg, int code);

// The markers with `code` before the first SOS of `jpeg`, as a decoder
// saves them.
std::vector<JpegMarker> savedMarkers(const QByteArray& jpeg, int code);

}  // namespace kobaru::testing
