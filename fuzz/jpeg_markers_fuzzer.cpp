// SPDX-License-Identifier: GPL-3.0-or-later
// The marker reader on arbitrary marker streams: the bytes come right after
// the start of a small real JPEG, so what follows them is a picture. Every
// outcome is a set of saved markers within the bounds, or a ConversionError.
#include "core/base/conversion_error.h"
#include "core/formats/jpeg_decoder.h"
#include "core/formats/jpeg_encoder.h"
#include "core/formats/photo_image.h"
#include "core/base/photo_metadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray& tinyJpeg() {
    static const QByteArray jpeg = kobaru::encodeJpeg(kobaru::Picture::rgb(8, 8), 75, false);
    return jpeg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file = tinyJpeg().left(2) +
                            QByteArray(reinterpret_cast<const char*>(data),
                                       static_cast<qsizetype>(size)) +
                            tinyJpeg().mid(2);
    try {
        kobaru::DecodeOptions options;
        options.saveMarkers = true;
        options.memoryLimit = 64u << 20;
        kobaru::JpegDecoder decoder(file, options);
        const std::vector<kobaru::JpegMarker> markers = decoder.markers();
        std::uint64_t bytes = 0;
        for (const kobaru::JpegMarker& marker : markers) {
            if (marker.code != 0xE1 && marker.code != 0xE2 && marker.code != 0xED) {
                std::abort();
            }
            bytes += static_cast<std::uint64_t>(marker.data.size());
        }
        if (markers.size() > static_cast<std::size_t>(kobaru::kMaxSavedMarkers) ||
            bytes > kobaru::kMaxSavedMarkerBytes) {
            std::abort();
        }
        (void)decoder.iccProfile();
        (void)kobaru::photoOrientation(markers);
    } catch (const kobaru::ConversionError&) {
    }
    return 0;
}
