// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/jpeg_marker_splice.h"

#include "core/metadata/metadata_payloads.h"

namespace kobaru {
namespace {

// Builds a new JPEG byte array with extra segments spliced in; the input is only read.
// insertionPoint walks the leading segments to find the offset, and insertMarkersAfterApp0 then
// checks every marker before it writes the first byte, so a failure gives nothing rather than a
// partial file.
constexpr unsigned char markerPrefix = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char app0 = 0xE0;
constexpr int lastApp = 0xEF;

// QByteArray yields char, which may be signed: without the cast 0xFF would read as -1 and match no
// marker byte.
unsigned char byteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<unsigned char>(bytes[i]);
}

// Where the new markers go: after SOI and any APP0 segments, at the next
// marker. Nothing when the bytes up to there are no whole segments.
std::optional<qsizetype> insertionPoint(const QByteArray& jpeg) {
    if (jpeg.size() < 4 || byteAt(jpeg, 0) != markerPrefix || byteAt(jpeg, 1) != startOfImage) {
        return std::nullopt;
    }
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byteAt(jpeg, at) == markerPrefix &&
           byteAt(jpeg, at + 1) == app0) {
        // The length counts its own two bytes but not the two marker bytes. A segment at 2 with
        // length 16 therefore ends at 2 + 2 + 16 = 20.
        const qsizetype length = byteAt(jpeg, at + 2) << 8 | byteAt(jpeg, at + 3);
        if (length < 2 || at + 2 + length > jpeg.size()) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    if (at + 2 > jpeg.size() || byteAt(jpeg, at) != markerPrefix) {
        return std::nullopt;
    }
    return at;
}

}  // namespace

std::optional<QByteArray> insertMarkersAfterApp0(const QByteArray& jpeg,
                                                 const std::vector<JpegMarker>& markers) {
    const auto at = insertionPoint(jpeg);
    if (!at) {
        return std::nullopt;
    }
    qsizetype added = 0;
    for (const JpegMarker& marker : markers) {
        if (marker.code < app0 || marker.code > lastApp ||
            marker.data.size() > metadata_payloads::maxMarkerPayload) {
            return std::nullopt;
        }
        // Prefix, code and two length bytes stand before each payload.
        added += 4 + marker.data.size();
    }
    QByteArray result;
    result.reserve(jpeg.size() + added);
    result.append(jpeg.constData(), *at);
    for (const JpegMarker& marker : markers) {
        // At most 65533 + 2 = 65535, which just fits the two length bytes.
        const qsizetype length = marker.data.size() + 2;
        result.append(static_cast<char>(markerPrefix));
        result.append(static_cast<char>(marker.code));
        result.append(static_cast<char>(length >> 8));
        result.append(static_cast<char>(length & 0xFF));
        result.append(marker.data);
    }
    result.append(jpeg.constData() + *at, jpeg.size() - *at);
    return result;
}

}  // namespace kobaru
