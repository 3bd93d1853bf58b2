// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/format_metadata_markers.h"

#include "core/metadata/metadata_payloads.h"

#include <algorithm>

namespace kobaru {

namespace payloads = metadata_payloads;

// Wraps raw metadata blocks as APP1 markers and adds them at the end of the caller's list, leaving
// the entries already there as they are. An EXIF block may spread over several markers, while an
// XMP packet gives one or none.
void appendExifMarkers(std::vector<JpegMarker>& markers, QByteArrayView tiff) {
    const QByteArrayView id(payloads::exifId.data(),
                            static_cast<qsizetype>(payloads::exifId.size()));
    if (tiff.startsWith(id)) {
        tiff = tiff.sliced(id.size());
    }
    if (tiff.isEmpty()) {
        return;
    }
    QByteArray first(id.data(), id.size());
    // The 6-byte identifier counts towards the 65533 payload bytes, so 65527 remain: a block of
    // 70000 bytes becomes parts of 65527 and 4473.
    const qsizetype firstPart = std::min(tiff.size(), payloads::maxMarkerPayload - id.size());
    first.append(tiff.first(firstPart));
    markers.push_back({payloads::app1, first});
    for (qsizetype at = firstPart; at < tiff.size(); at += payloads::maxMarkerPayload) {
        const qsizetype part = std::min(tiff.size() - at, payloads::maxMarkerPayload);
        markers.push_back({payloads::app1, tiff.sliced(at, part).toByteArray()});
    }
}

void appendXmpMarker(std::vector<JpegMarker>& markers, QByteArrayView packet) {
    if (packet.isEmpty()) {
        return;
    }
    if (auto marker = payloads::markerOf(payloads::app1, payloads::xmpId, packet)) {
        markers.push_back(std::move(*marker));
    }
}

}  // namespace kobaru
