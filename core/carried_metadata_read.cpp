// Reading the metadata the "all" choice carries over from a source's markers.
#include "core/carried_metadata_parts.h"
#include "core/exiv2_setup.h"
#include "core/metadata_payloads.h"

#include <exiv2/jpgimage.hpp>

#include <exception>
#include <string>

namespace kobaru {
namespace {

using namespace metadata_payloads;

const Exiv2::byte* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const Exiv2::byte*>(view.data());
}

// Only the first APP1 marker with the EXIF identifier is read. Without one, or when decoding
// fails, parts.exif stays empty and readCarriedMetadata goes on to XMP and IPTC.
void readExif(const std::vector<JpegMarker>& markers, CarriedMetadata::Parts& parts) {
    const auto body = firstBody(markers, app1, exifId);
    if (!body) {
        return;
    }
    try {
        // The byte order found in the source is kept beside the data because exifMarker encodes
        // with it again.
        parts.exifByteOrder = Exiv2::ExifParser::decode(parts.exif, bytesOf(*body),
                                                        static_cast<std::uint32_t>(body->size()));
    } catch (const std::exception&) {
        // A decode that throws may have filled in some entries already; clearing them makes the
        // part all or nothing, so hasExif does not report a half-read block.
        parts.exif.clear();
    }
}

void readXmp(const std::vector<JpegMarker>& markers, CarriedMetadata::Parts& parts) {
    const auto body = firstBody(markers, app1, xmpId);
    if (!body) {
        return;
    }
    // Exiv2's XMP code works on global state, so the lock is held from here to the return. It is
    // taken after the early return: a source without XMP never waits for it.
    const auto lock = exiv2_setup::lockXmp();
    try {
        // The XMP parser reports failure by a nonzero answer as well as by throwing, and either
        // way the part ends up empty.
        if (Exiv2::XmpParser::decode(parts.xmp, std::string(body->data(), body->size())) != 0) {
            parts.xmp.clear();
        }
    } catch (const std::exception&) {
        parts.xmp.clear();
    }
}

// The Photoshop resources of every APP13 marker, joined: a resource may
// continue in the next marker.
QByteArray photoshopResources(const std::vector<JpegMarker>& markers) {
    QByteArray resources;
    for (const QByteArrayView body : bodies(markers, app13, photoshopId)) {
        resources.append(body);
    }
    return resources;
}

void readIptc(const std::vector<JpegMarker>& markers, CarriedMetadata::Parts& parts) {
    const QByteArray resources = photoshopResources(markers);
    if (resources.isEmpty()) {
        return;
    }
    try {
        // The IPTC data may be spread over several IPTC resources.
        const auto* const begin = bytesOf(resources);
        const auto size = static_cast<std::size_t>(resources.size());
        QByteArray iptc;
        // Offset into the joined resources where the next search begins; it grows with every
        // resource accepted.
        std::size_t next = 0;
        const Exiv2::byte* record = nullptr;
        std::uint32_t headerSize = 0;
        std::uint32_t dataSize = 0;
        while (next < size &&
               Exiv2::Photoshop::locateIptcIrb(begin + next, static_cast<long>(size - next),
                                               &record, &headerSize, &dataSize) == 0) {
            // Never trust a found resource to lie inside the buffer, nor
            // the search to move on.
            const auto start = static_cast<std::size_t>(record - begin);
            // Worked example: a resource at offset 0 with a 12-byte header and 5 data bytes ends
            // at 17. The odd data size adds one padding byte, so the next search starts at 18.
            const std::size_t dataEnd = start + headerSize + dataSize;
            // Refuses a resource that starts before the search position, runs past the buffer, or
            // ends without moving forward, which could loop forever. The data gathered from
            // earlier resources is still decoded.
            if (record < begin + next || dataEnd > size || dataEnd <= next) {
                break;
            }
            // Only the data behind each resource header is joined, so the parser below sees one
            // continuous run of IPTC records.
            iptc.append(reinterpret_cast<const char*>(record + headerSize),
                        static_cast<qsizetype>(dataSize));
            // Resources are padded to an even size.
            next = dataEnd + (dataSize & 1);
        }
        if (!iptc.isEmpty() &&
            Exiv2::IptcParser::decode(parts.iptc, bytesOf(iptc),
                                      static_cast<std::uint32_t>(iptc.size())) != 0) {
            parts.iptc.clear();
        }
    } catch (const std::exception&) {
        parts.iptc.clear();
    }
}

}  // namespace

CarriedMetadata::CarriedMetadata(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}

bool CarriedMetadata::hasExif() const {
    // A null parts_ is the state of an object that carries nothing, so it has to be tested before
    // the part itself.
    return parts_ && !parts_->exif.empty();
}
bool CarriedMetadata::hasXmp() const {
    return parts_ && !parts_->xmp.empty();
}
bool CarriedMetadata::hasIptc() const {
    return parts_ && !parts_->iptc.empty();
}

CarriedMetadata readCarriedMetadata(const std::vector<JpegMarker>& markers) {
    // Preparation comes before the first parser call; the three readers rely on it and do not call
    // it themselves.
    exiv2_setup::prepare();
    auto parts = std::make_shared<CarriedMetadata::Parts>();
    readExif(markers, *parts);
    readXmp(markers, *parts);
    readIptc(markers, *parts);
    if (parts->exif.empty() && parts->xmp.empty() && parts->iptc.empty()) {
        return CarriedMetadata();
    }
    return CarriedMetadata(std::move(parts));
}

}  // namespace kobaru
