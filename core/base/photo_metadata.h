// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The orientation and the metadata of a photo, read from the APPn markers of
// its JPEG file and carried over to a converted copy. The metadata is carried
// as the source's own bytes: only the few values a converted picture changes
// are changed, where they stand, so maker notes, unusual XMP and IPTC values
// come through as they were. Every function may be called from several
// threads at once.

#include "core/base/jpeg_marker.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kobaru {

// The orientation of a photo from its saved markers, 1..8: the EXIF
// Orientation (of the first EXIF APP1 marker, read by exiv2) when it holds a
// value in 1..8; otherwise tiff:Orientation of the XMP packet when that does;
// otherwise 1 (nothing there, a value out of range, a damaged or truncated
// block). Never throws, never prints.
int photoOrientation(const std::vector<JpegMarker>& markers);

// The metadata the "all" choice carries over: EXIF, XMP and IPTC, each as the
// source's bytes. A part that could not be read is left out. Cheap to copy
// and safe to share between threads (it never changes after reading).
class CarriedMetadata {
  public:
    struct Parts;  // the exiv2 containers

    CarriedMetadata() = default;
    explicit CarriedMetadata(std::shared_ptr<const Parts> parts);

    bool isEmpty() const { return !hasExif() && !hasXmp() && !hasIptc(); }
    bool hasExif() const;
    bool hasXmp() const;
    bool hasIptc() const;

    const Parts* parts() const { return parts_.get(); }

  private:
    std::shared_ptr<const Parts> parts_;
};

// Reads EXIF (the first APP1 that starts "Exif\0\0", with the APP1 markers
// that continue it), XMP (the first APP1 that starts with the XMP namespace,
// when it is well-formed XML in UTF-8, and the extended XMP it names when
// every part of it is there; else its xmpNote:HasExtendedXMP is dropped) and
// IPTC (the IPTC resources of the Photoshop APP13 markers, which may be split
// over several markers). Never throws, never prints.
CarriedMetadata readCarriedMetadata(const std::vector<JpegMarker>& markers);

// The markers that carry `metadata` into a new file of `width` x `height`
// pixels, in the order they belong right after the JFIF APP0 marker: EXIF
// APP1 (in as many segments as the source had), XMP APP1, the extended XMP
// APP1s, IPTC APP13 (as many as it needs). Orientation becomes 1 and the
// pixel dimensions the new ones, in EXIF and XMP, where they are present;
// the EXIF thumbnail (IFD1) is unlinked and blanked, every Photoshop
// resource but IPTC dropped. Everything else is the source's bytes. Never
// throws, never prints.
//
// An encoder can write these with jpeg_write_marker right after
// jpeg_start_compress; writeCarriedMetadata puts them into a finished file.
std::vector<JpegMarker> carriedMetadataMarkers(const CarriedMetadata& metadata, int width,
                                               int height);

// Writes the markers of carriedMetadataMarkers into `jpeg` (a complete JPEG
// file as the encoder made it, without EXIF, XMP or IPTC of its own) right
// after its SOI and JFIF APP0 markers; every other byte, an ICC profile in
// APP2 markers included, stays as it was and in its order. Returns `jpeg`
// unchanged when there is nothing to carry, or when `jpeg` does not start
// with SOI followed by whole marker segments.
QByteArray writeCarriedMetadata(const QByteArray& jpeg, const CarriedMetadata& metadata, int width,
                                int height);

}  // namespace kobaru
