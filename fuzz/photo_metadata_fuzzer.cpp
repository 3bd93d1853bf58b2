// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the metadata markers of a source photo: the orientation
// is always 1..8, reading and writing never crash, hang, leak or print, and
// what is written always reads back upright.
#include "core/metadata/metadata_payloads.h"
#include "core/base/photo_metadata.h"

#include <QByteArray>
#include <QStringBuilder>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace kobaru;
using namespace kobaru::metadata_payloads;

QByteArray idBytes(std::string_view id) {
    return QByteArray(id.data(), static_cast<qsizetype>(id.size()));
}

// The first byte picks what the rest is: the body of an EXIF APP1 (whole or
// continued in a second APP1), of an XMP APP1 (alone or followed by an
// extended XMP part), of Photoshop resources in one APP13 or split over two,
// or a whole APP1 payload.
std::vector<JpegMarker> markersOf(std::uint8_t kind, const QByteArray& body) {
    switch (kind & 7) {
        case 0:
            return {{app1, idBytes(exifId) + body}};
        case 1:
            return {{app1, idBytes(xmpId) + body}};
        case 2:
            return {{app13, idBytes(photoshopId) + body}};
        case 3: {
            const qsizetype half = body.size() / 2;
            return {{app13, idBytes(photoshopId) + body.left(half)},
                    {app13, idBytes(photoshopId) + body.mid(half)}};
        }
        case 4: {
            const qsizetype half = body.size() / 2;
            return {{app1, idBytes(exifId) + body.left(half)}, {app1, body.mid(half)}};
        }
        case 5: {
            const qsizetype half = body.size() / 2;
            return {{app1, idBytes(xmpId) + body.left(half)},
                    {app1, idBytes(extendedXmpId) + body.mid(half)}};
        }
        default:
            return {{app1, body}};
    }
}

// The encoder's file as far as writing reads it: SOI, JFIF APP0, then the
// next marker.
const QByteArray& encodedFile() {
    static const QByteArray file = QByteArray::fromHex(
        "ffd8ffe000104a46494600010100000100010000"
        "ffd9");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 3 * maxMarkerPayload) {
        return 0;
    }
    const std::vector<JpegMarker> markers = markersOf(
        data[0],
        QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));

    const int orientation = photoOrientation(markers);
    if (orientation < 1 || orientation > 8) {
        __builtin_trap();
    }
    const CarriedMetadata metadata = readCarriedMetadata(markers);
    const int width = 1 + (data[0] >> 3) * 211;
    const int height = 1 + (data[0] >> 3) * 157;
    if (photoOrientation(carriedMetadataMarkers(metadata, width, height)) != 1) {
        __builtin_trap();
    }
    const QByteArray written = writeCarriedMetadata(encodedFile(), metadata, width, height);
    if (metadata.isEmpty() && written != encodedFile()) {
        __builtin_trap();
    }
    return 0;
}
