// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The EXIF block of a JPEG file (a TIFF structure after "Exif\0\0" in APP1)
// as bytes, changed only in place: values are overwritten where they stand
// and nothing moves, so every offset in the block — a maker note's own ones
// included — still holds afterwards.

#include "core/base/jpeg_marker.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace kobaru {

struct ExifBlock {
    // The TIFF structure, from its byte-order mark on.
    QByteArray tiff;
    // How the source spread it over APP1 segments: the sizes of the parts
    // after the first segment's "Exif\0\0" (a block too large for one
    // segment goes on in the APP1 segments right after it, without an
    // identifier of their own). One part for the usual file.
    std::vector<qsizetype> parts;
};

// The EXIF block of the first "Exif\0\0" APP1 marker and of the APP1 markers
// that continue it; nothing without one.
std::optional<ExifBlock> readExifBlock(const std::vector<JpegMarker>& markers);

// Makes `tiff` fit a converted picture of `width` x `height`, in place:
// Orientation becomes 1, the pixel dimensions of IFD0, the EXIF IFD and the
// interoperability IFD (where given) the new ones, and the thumbnail (IFD1)
// is unlinked and its picture bytes blanked — cut off when they end the
// block. Answers false when the block has no readable TIFF header and IFD0.
bool fitExifToConvertedPicture(QByteArray& tiff, int width, int height);

}  // namespace kobaru
