// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/metadata_payloads.h"

namespace kobaru::metadata_payloads {
namespace {

// Recognises markers by code and identifier, hands out the payload behind the identifier, and
// builds such markers in the other direction. bodyOf makes the match for both bodies and
// firstBody. The views they return point into the markers' own data, so the list must outlive them
// unchanged.
std::optional<QByteArrayView> bodyOf(const JpegMarker& marker, int code, std::string_view id) {
    // The explicit size matters because the identifiers contain NUL bytes, at which a C string
    // would end.
    const QByteArrayView idBytes(id.data(), static_cast<qsizetype>(id.size()));
    if (marker.code != code || !marker.data.startsWith(idBytes)) {
        return std::nullopt;
    }
    return QByteArrayView(marker.data).sliced(idBytes.size());
}

}  // namespace

std::vector<QByteArrayView> bodies(const std::vector<JpegMarker>& markers, int code,
                                   std::string_view id) {
    std::vector<QByteArrayView> found;
    for (const JpegMarker& marker : markers) {
        if (const auto body = bodyOf(marker, code, id)) {
            found.push_back(*body);
        }
    }
    return found;
}

std::optional<QByteArrayView> firstBody(const std::vector<JpegMarker>& markers, int code,
                                        std::string_view id) {
    for (const JpegMarker& marker : markers) {
        if (const auto body = bodyOf(marker, code, id)) {
            return body;
        }
    }
    return std::nullopt;
}

std::optional<JpegMarker> markerOf(int code, std::string_view id, QByteArrayView body) {
    const auto idSize = static_cast<qsizetype>(id.size());
    // With the 29-byte XMP identifier, for example, a body of 65504 bytes still fits and one of
    // 65505 does not.
    if (body.size() > maxMarkerPayload - idSize) {
        return std::nullopt;
    }
    JpegMarker marker;
    marker.code = code;
    marker.data.reserve(idSize + body.size());
    marker.data.append(id.data(), idSize);
    marker.data.append(body);
    return marker;
}

}  // namespace kobaru::metadata_payloads
