#pragma once

// What CarriedMetadata holds: exiv2's containers of the three kinds.

#include "core/photo_metadata.h"

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

namespace kobaru {

struct CarriedMetadata::Parts {
    Exiv2::ExifData exif;
    // Written back in the byte order the source used.
    Exiv2::ByteOrder exifByteOrder = Exiv2::littleEndian;
    // Touched only under exiv2_setup::lockXmp().
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
};

}  // namespace kobaru
