// Encoding the carried metadata for a converted picture: the values the
// conversion changed are set, the old thumbnails dropped, and exiv2 encodes
// each part into the payload of its marker.
#include "core/carried_metadata_parts.h"
#include "core/exiv2_setup.h"
#include "core/jpeg_marker_splice.h"
#include "core/metadata_payloads.h"

#include <exiv2/jpgimage.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace kobaru {
namespace {

using namespace metadata_payloads;

QByteArrayView viewOf(const Exiv2::byte* data, std::size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Sets every datum with `key` that is there; adds none.
template <typename Data, typename Value>
void replaceIfPresent(Data& data, const std::string& key, const Value& value) {
    // The loop does not stop at the first match, so a key that occurs twice gets the new value in
    // both places.
    for (auto& datum : data) {
        if (datum.key() == key) {
            // The assignment picks the stored type from the type of `value`: for EXIF a 16-bit
            // integer becomes a SHORT and a 32-bit one a LONG. Callers therefore choose the
            // integer width on purpose.
            datum = value;
        }
    }
}

std::optional<JpegMarker> exifMarker(const CarriedMetadata::Parts& parts, int width, int height) {
    if (parts.exif.empty()) {
        return std::nullopt;
    }
    try {
        // The changes are made on a copy, because `parts` is const and may be shared with other
        // holders of the same metadata.
        Exiv2::ExifData exif = parts.exif;
        // The pixels are written upright now.
        replaceIfPresent(exif, "Exif.Image.Orientation", std::uint16_t{1});
        const auto newWidth = static_cast<std::uint32_t>(width);
        const auto newHeight = static_cast<std::uint32_t>(height);
        // Each key is set only where the source had it. For a result of 160 x 120, a source with
        // only PixelXDimension gets 160 there and no ImageWidth is added.
        for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Image.ImageWidth",
                                "Exif.Iop.RelatedImageWidth"}) {
            replaceIfPresent(exif, key, newWidth);
        }
        for (const char* key : {"Exif.Photo.PixelYDimension", "Exif.Image.ImageLength",
                                "Exif.Iop.RelatedImageLength"}) {
            replaceIfPresent(exif, key, newHeight);
        }
        // The thumbnail (IFD1) would still show the old picture.
        Exiv2::ExifThumb(exif).erase();
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, parts.exifByteOrder, exif);
        // When nothing is left to encode, no marker is made, rather than one holding just the
        // identifier.
        if (blob.empty()) {
            return std::nullopt;
        }
        return markerOf(app1, exifId, viewOf(blob.data(), blob.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<JpegMarker> xmpMarker(const CarriedMetadata::Parts& parts, int width, int height) {
    if (parts.xmp.empty()) {
        return std::nullopt;
    }
    // Held until the return, so that both the work on the copy and the encoding are covered, as in
    // readXmp.
    const auto lock = exiv2_setup::lockXmp();
    try {
        Exiv2::XmpData xmp = parts.xmp;
        // XMP properties are text, so the orientation and the sizes are passed as strings here,
        // not as the integers EXIF takes.
        replaceIfPresent(xmp, "Xmp.tiff.Orientation", std::string("1"));
        for (const char* key : {"Xmp.exif.PixelXDimension", "Xmp.tiff.ImageWidth"}) {
            replaceIfPresent(xmp, key, std::to_string(width));
        }
        for (const char* key : {"Xmp.exif.PixelYDimension", "Xmp.tiff.ImageLength"}) {
            replaceIfPresent(xmp, key, std::to_string(height));
        }
        std::string packet;
        // Both a reported failure and an empty packet mean that the picture goes without XMP; the
        // other parts are not affected.
        if (Exiv2::XmpParser::encode(packet, xmp) != 0 || packet.empty()) {
            return std::nullopt;
        }
        return markerOf(app1, xmpId, QByteArrayView(packet.data(), packet.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Takes no width or height: the IPTC data is written with the values it was read with.
std::optional<JpegMarker> iptcMarker(const CarriedMetadata::Parts& parts) {
    if (parts.iptc.empty()) {
        return std::nullopt;
    }
    try {
        // A fresh resource block holding only the IPTC data: the source's other
        // Photoshop resources (a thumbnail among them) describe the old file.
        const Exiv2::DataBuf resources = Exiv2::Photoshop::setIptcIrb(nullptr, 0, parts.iptc);
        if (resources.size_ <= 0) {
            return std::nullopt;
        }
        return markerOf(app13, photoshopId,
                        viewOf(resources.pData_, static_cast<std::size_t>(resources.size_)));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<JpegMarker> carriedMetadataMarkers(const CarriedMetadata& metadata, int width,
                                               int height) {
    std::vector<JpegMarker> markers;
    const CarriedMetadata::Parts* parts = metadata.parts();
    // Null parts mean there is nothing to carry, and exiv2 is not even prepared.
    if (parts == nullptr) {
        return markers;
    }
    exiv2_setup::prepare();
    // The list is evaluated from left to right, which fixes the order EXIF, XMP, IPTC. Each
    // function answers nullopt on its own failure, so one part that cannot be encoded does not
    // cost the others. The elements of an initializer list are const; the loop takes each by value
    // so that it can be moved from.
    for (auto marker : {exifMarker(*parts, width, height), xmpMarker(*parts, width, height),
                        iptcMarker(*parts)}) {
        if (marker) {
            markers.push_back(std::move(*marker));
        }
    }
    return markers;
}

QByteArray writeCarriedMetadata(const QByteArray& jpeg, const CarriedMetadata& metadata, int width,
                                int height) {
    const std::vector<JpegMarker> markers = carriedMetadataMarkers(metadata, width, height);
    if (markers.empty()) {
        return jpeg;
    }
    // If the markers cannot be inserted, the picture is returned as it was, without the metadata,
    // and the conversion still succeeds.
    return insertMarkersAfterApp0(jpeg, markers).value_or(jpeg);
}

}  // namespace kobaru
