// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which saved APPn markers hold which metadata: each kind opens its payload
// with a fixed identifier.

#include "core/base/photo_metadata.h"

#include <QByteArrayView>

#include <optional>
#include <string_view>
#include <vector>

namespace kobaru::metadata_payloads {

inline constexpr int app1 = 0xE1;
inline constexpr int app13 = 0xED;

// The most a marker segment can carry after its two length bytes.
inline constexpr qsizetype maxMarkerPayload = 65533;

inline constexpr std::string_view exifId{"Exif\0\0", 6};
inline constexpr std::string_view xmpId{"http://ns.adobe.com/xap/1.0/\0", 29};
inline constexpr std::string_view photoshopId{"Photoshop 3.0\0", 14};
// Extended XMP: this identifier, the packet's GUID (32 hexadecimal digits),
// the extension's full length and this part's offset (4 bytes each, big
// endian), then the part.
inline constexpr std::string_view extendedXmpId{"http://ns.adobe.com/xmp/extension/\0", 35};

// The bytes after `id` of every marker with `code` whose payload starts with
// `id`, in file order.
std::vector<QByteArrayView> bodies(const std::vector<JpegMarker>& markers, int code,
                                   std::string_view id);

// The same for the first such marker only.
std::optional<QByteArrayView> firstBody(const std::vector<JpegMarker>& markers, int code,
                                        std::string_view id);

// A marker with `code` whose payload is `id` followed by `body`, or nothing
// when that does not fit in one marker segment.
std::optional<JpegMarker> markerOf(int code, std::string_view id, QByteArrayView body);

}  // namespace kobaru::metadata_payloads
