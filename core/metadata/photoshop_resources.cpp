// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/photoshop_resources.h"

#include "core/metadata/metadata_payloads.h"

#include <cstdint>

namespace kobaru {
namespace {

using namespace metadata_payloads;

// Filters the Photoshop resources of APP13 markers down to the IPTC ones and packs resources into
// markers again. The payloads are joined before the walk because a resource may cross a marker
// border. The walk stops at the first block that is not whole, keeping what it collected until
// then.
constexpr std::uint16_t kIptcRecord = 0x0404;
constexpr std::uint16_t kIptcDigest = 0x0425;

// The caller makes sure that `size` bytes, at most 4, exist from `at` on.
std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// Resources are padded to even sizes, their names (a length byte and the
// characters) too.
qsizetype even(qsizetype size) {
    return size + (size & 1);
}

}  // namespace

QByteArray iptcResources(const std::vector<JpegMarker>& markers) {
    QByteArray joined;
    for (const QByteArrayView body : bodies(markers, app13, photoshopId)) {
        joined.append(body);
    }
    QByteArray kept;
    bool hasIptc = false;
    qsizetype at = 0;
    // Four signature bytes, two for the id and the name's length byte must be there before they
    // are read.
    while (at + 4 + 2 + 1 <= joined.size() && joined.sliced(at, 4) == "8BIM") {
        const auto id = static_cast<std::uint16_t>(bigEndian(joined, at + 4, 2));
        const qsizetype nameSize = even(1 + static_cast<std::uint8_t>(joined[at + 6]));
        const qsizetype sizeAt = at + 6 + nameSize;
        if (sizeAt + 4 > joined.size()) {
            break;
        }
        // An empty name takes 2 bytes, so a block at 0 has its size at 8; with 5 data bytes it
        // ends at 8 + 4 + 6 = 18, and 17 bytes in all are still accepted.
        const qsizetype end = sizeAt + 4 + even(bigEndian(joined, sizeAt, 4));
        // The last resource's padding byte may be missing.
        if (end > joined.size() + 1) {
            break;
        }
        const qsizetype keptEnd = std::min(end, joined.size());
        if (id == kIptcRecord || id == kIptcDigest) {
            kept.append(joined.sliced(at, keptEnd - at));
            // A digest without the record does not count.
            hasIptc = hasIptc || id == kIptcRecord;
        }
        at = end;
    }
    return hasIptc ? kept : QByteArray();
}

std::vector<JpegMarker> photoshopMarkers(const QByteArray& resources) {
    std::vector<JpegMarker> markers;
    // 65533 - 14 = 65519 bytes per marker. No part exceeds this, so markerOf always has a value to
    // dereference below.
    const qsizetype room = maxMarkerPayload - static_cast<qsizetype>(photoshopId.size());
    for (qsizetype at = 0; at < resources.size(); at += room) {
        markers.push_back(*markerOf(app13, photoshopId, QByteArrayView(resources).sliced(at).first(
                                                            std::min(room, resources.size() - at))));
    }
    return markers;
}

}  // namespace kobaru
