/*
 * Reads the Exif orientation from a JPEG's APP1 marker and falls back to 1 when it gets no usable
 * value. The first Exif body goes through exiv2, after prepare() has readied the library, and the
 * tag's type, count and range are checked before its number is returned.
 */
#include "core/exiv2_setup.h"
#include "core/metadata_payloads.h"
#include "core/photo_metadata.h"

#include <exiv2/exif.hpp>

#include <exception>

namespace kobaru {
namespace {

bool isIntegerType(Exiv2::TypeId type) {
    switch (type) {
        case Exiv2::unsignedByte:
        case Exiv2::unsignedShort:
        case Exiv2::unsignedLong:
        case Exiv2::signedByte:
        case Exiv2::signedShort:
        case Exiv2::signedLong:
            return true;
        default:
            return false;
    }
}

}  // namespace

int exifOrientation(const std::vector<JpegMarker>& markers) {
    using namespace metadata_payloads;
    const auto body = firstBody(markers, app1, exifId);
    if (!body) {
        return 1;
    }
    exiv2_setup::prepare();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(body->data()),
                                  static_cast<std::uint32_t>(body->size()));
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        // The end check comes first because the iterator may be read only when the tag was found.
        if (tag == exif.end() || !isIntegerType(tag->typeId()) || tag->count() < 1) {
            return 1;
        }
        const long value = tag->toLong(0);
        // A stored 6 is returned as 6; 0 or 9 gives 1.
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    } catch (const std::exception&) {
        // exiv2 throws on damaged or truncated blocks: as if there were none.
        return 1;
    }
}

}  // namespace kobaru
