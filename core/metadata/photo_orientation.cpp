// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/metadata/exif_block.h"
#include "core/metadata/exiv2_setup.h"
#include "core/metadata/metadata_payloads.h"
#include "core/base/photo_metadata.h"
#include "core/metadata/xmp_text.h"

#include <exiv2/exif.hpp>

#include <exception>

namespace kobaru {
namespace {

// Finds a photo's orientation as a number from 1 to 8. The EXIF block is asked first through
// exiv2, then the XMP packet through XmpText, and 1 is the answer when neither has a usable value.
// Damaged metadata counts as absent, so it leads to the next source instead of an error.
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

bool isOrientation(long value) {
    return value >= 1 && value <= 8;
}

std::optional<int> exifOrientation(const std::vector<JpegMarker>& markers) {
    const auto block = readExifBlock(markers);
    if (!block) {
        return std::nullopt;
    }
    exiv2_setup::prepare();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block->tiff.data()),
                                  static_cast<std::uint32_t>(block->tiff.size()));
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        // The order matters: the iterator is compared with end() before it is used, and the count
        // is checked before component 0 is read.
        if (tag == exif.end() || !isIntegerType(tag->typeId()) || tag->count() < 1 ||
            !isOrientation(tag->toLong(0))) {
            return std::nullopt;
        }
        return static_cast<int>(tag->toLong(0));
    } catch (const std::exception&) {
        // exiv2 throws on damaged or truncated blocks: as if there were none.
        return std::nullopt;
    }
}

// Only the first XMP marker is looked at. XmpText works without exiv2's XMP code, so lockXmp() is
// not needed here.
std::optional<int> xmpOrientation(const std::vector<JpegMarker>& markers) {
    using namespace metadata_payloads;
    const auto body = firstBody(markers, app1, xmpId);
    const auto xmp = body ? XmpText::parse(*body) : std::nullopt;
    const auto text = xmp ? xmp->value(kXmpTiffNamespace, u"Orientation") : std::nullopt;
    // Stays false when there is no text, so a missing property and one such as "6a" leave by the
    // same exit.
    bool isNumber = false;
    const int value = text ? text->toInt(&isNumber) : 0;
    if (!isNumber || !isOrientation(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int photoOrientation(const std::vector<JpegMarker>& markers) {
    // An EXIF value outside the range, such as 0 or 9, also falls through to XMP.
    if (const auto exif = exifOrientation(markers)) {
        return *exif;
    }
    return xmpOrientation(markers).value_or(1);
}

}  // namespace kobaru
