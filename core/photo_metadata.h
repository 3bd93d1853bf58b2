#pragma once

// The orientation and the metadata of a photo, read from the APPn markers of
// its JPEG file and carried over to a converted copy. Everything EXIF, XMP and
// IPTC is exiv2's work; this module only picks the markers and sets the few
// values a converted picture changes. Every function may be called from
// several threads at once.

#include "core/jpeg_marker.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kobaru {

// The EXIF orientation of a photo from its saved markers: 1..8, or 1 when
// there is no EXIF APP1 marker, no Orientation tag, a value outside 1..8, or
// an EXIF block exiv2 cannot read (damaged or truncated). Only the first EXIF
// APP1 marker counts. Never throws, never prints.
int exifOrientation(const std::vector<JpegMarker>& markers);

// The metadata the "all" choice carries over: EXIF, XMP and IPTC, each as
// exiv2 read it from the source's markers. A part that could not be read is
// left out. Cheap to copy and safe to share between threads (it never
// changes after reading).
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

// Reads EXIF (the first APP1 that starts "Exif\0\0"), XMP (the first APP1
// that starts with the XMP namespace; extended XMP is not read) and IPTC
// (from the Photoshop resources of the APP13 markers, which may be split
// over several markers). Never throws, never prints.
CarriedMetadata readCarriedMetadata(const std::vector<JpegMarker>& markers);

// The markers that carry `metadata` into a new file of `width` x `height`
// pixels, in the order they belong right after the JFIF APP0 marker: EXIF
// APP1, XMP APP1, IPTC APP13. The EXIF Orientation becomes 1 (when present),
// the pixel dimensions the new ones (when present, in EXIF and XMP), the
// embedded thumbnail (EXIF IFD1) and every other Photoshop resource are
// dropped. A part that exiv2 cannot encode, or whose encoding does not fit in
// one marker, is left out. Never throws, never prints.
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
