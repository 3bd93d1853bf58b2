#pragma once

// Placeholder until the metadata module lands: no orientation, nothing carried.
#include "core/jpeg_marker.h"

#include <QByteArray>

#include <vector>

namespace kobaru {

inline int exifOrientation(const std::vector<JpegMarker>&) {
    return 1;
}

struct CarriedMetadata {};

inline CarriedMetadata readCarriedMetadata(const std::vector<JpegMarker>&) {
    return {};
}

inline QByteArray writeCarriedMetadata(const QByteArray& jpeg, const CarriedMetadata&, int, int) {
    return jpeg;
}

}  // namespace kobaru
