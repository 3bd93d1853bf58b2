// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What CarriedMetadata holds: the source's own bytes of each part, to be
// changed only where a converted picture differs.

#include "core/metadata/exif_block.h"
#include "core/base/photo_metadata.h"
#include "core/metadata/xmp_text.h"

#include <optional>
#include <vector>

namespace kobaru {

struct CarriedMetadata::Parts {
    std::optional<ExifBlock> exif;
    std::optional<XmpText> xmp;
    // The APP1 segments of the extended XMP the packet names, whole and in
    // their order; only when every byte of it is there.
    std::vector<JpegMarker> extendedXmp;
    // The IPTC resources (photoshop_resources.h).
    QByteArray iptc;
};

}  // namespace kobaru
