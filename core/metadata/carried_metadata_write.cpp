// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the carried metadata for a converted picture: each part is the
// source's bytes with only what the conversion changed changed, in place.
#include "core/metadata/carried_metadata_parts.h"
#include "core/metadata/jpeg_marker_splice.h"
#include "core/metadata/metadata_payloads.h"
#include "core/metadata/photoshop_resources.h"

namespace kobaru {
namespace {

using namespace metadata_payloads;

// The block in segments the size the source's were (the last ones shorter
// or gone when the thumbnail was cut off its end).
std::vector<JpegMarker> exifMarkers(const ExifBlock& source, int width, int height) {
    QByteArray tiff = source.tiff;
    if (!fitExifToConvertedPicture(tiff, width, height)) {
        return {};
    }
    std::vector<JpegMarker> markers;
    qsizetype at = 0;
    for (const qsizetype part : source.parts) {
        const qsizetype size = std::min(part, tiff.size() - at);
        if (size <= 0) {
            break;
        }
        const QByteArrayView bytes = QByteArrayView(tiff).sliced(at, size);
        markers.push_back(markers.empty() ? *markerOf(app1, exifId, bytes)
                                          : JpegMarker{app1, bytes.toByteArray()});
        at += size;
    }
    return markers;
}

std::optional<JpegMarker> xmpMarker(XmpText xmp, int width, int height) {
    xmp.setValue(kXmpTiffNamespace, u"Orientation", QStringLiteral("1"));
    const QString newWidth = QString::number(width);
    const QString newHeight = QString::number(height);
    xmp.setValue(kXmpTiffNamespace, u"ImageWidth", newWidth);
    xmp.setValue(kXmpTiffNamespace, u"ImageLength", newHeight);
    xmp.setValue(kXmpExifNamespace, u"PixelXDimension", newWidth);
    xmp.setValue(kXmpExifNamespace, u"PixelYDimension", newHeight);
    QByteArray packet = xmp.bytes();
    // A larger number than before may take a few characters of the padding.
    const qsizetype over =
        packet.size() - (maxMarkerPayload - static_cast<qsizetype>(xmpId.size()));
    if (over > 0 && xmp.trimPadding(over) == over) {
        packet = xmp.bytes();
    }
    return markerOf(app1, xmpId, packet);
}

}  // namespace

std::vector<JpegMarker> carriedMetadataMarkers(const CarriedMetadata& metadata, int width,
                                               int height) {
    std::vector<JpegMarker> markers;
    const CarriedMetadata::Parts* parts = metadata.parts();
    if (parts == nullptr) {
        return markers;
    }
    if (parts->exif) {
        markers = exifMarkers(*parts->exif, width, height);
    }
    if (parts->xmp) {
        if (auto marker = xmpMarker(*parts->xmp, width, height)) {
            markers.push_back(std::move(*marker));
            markers.insert(markers.end(), parts->extendedXmp.begin(), parts->extendedXmp.end());
        }
    }
    const std::vector<JpegMarker> iptc = photoshopMarkers(parts->iptc);
    markers.insert(markers.end(), iptc.begin(), iptc.end());
    return markers;
}

QByteArray writeCarriedMetadata(const QByteArray& jpeg, const CarriedMetadata& metadata, int width,
                                int height) {
    const std::vector<JpegMarker> markers = carriedMetadataMarkers(metadata, width, height);
    if (markers.empty()) {
        return jpeg;
    }
    return insertMarkersAfterApp0(jpeg, markers).value_or(jpeg);
}

}  // namespace kobaru
