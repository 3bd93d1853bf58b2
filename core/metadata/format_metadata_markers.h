// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metadata of a photo format other than JPEG (an EXIF block, an XMP
// packet) as the APP1 markers a JPEG file would carry it in, so that every
// reader gives its metadata alike (PhotoDecoder::markers).

#include "core/base/jpeg_marker.h"

#include <QByteArrayView>

#include <vector>

namespace kobaru {

// `tiff` (an EXIF TIFF structure, from its byte-order mark on; a leading
// "Exif\0\0" is taken off) as APP1 "Exif\0\0" + bytes, continued in APP1
// markers without identifier where it is larger than one marker holds.
// Nothing for an empty block.
void appendExifMarkers(std::vector<JpegMarker>& markers, QByteArrayView tiff);

// `packet` as the XMP APP1 marker; nothing when empty or too large for one
// marker (extended XMP is not made).
void appendXmpMarker(std::vector<JpegMarker>& markers, QByteArrayView packet);

}  // namespace kobaru
