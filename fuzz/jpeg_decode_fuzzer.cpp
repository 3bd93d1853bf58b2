// Loading and decoding arbitrary bytes: every outcome is a picture or a
// ConversionError, never a crash, a hang or an unbounded allocation.
#include "core/conversion_error.h"
#include "core/jpeg_image.h"
#include "core/shrink.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte picks the decoding settings; the rest is the file.
    const std::uint8_t settings = data[0];
    kobaru::JpegImage image;
    // Small pictures only: the point is the parsing, and big ones are slow
    // under the sanitizers.
    image.setMemoryLimit(4u << 20);
    try {
        image.loadFromBytes(
            QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
        image.setScale(static_cast<kobaru::JpegScale>(1 << (settings & 3)));
        image.setPerformance((settings & 4) ? kobaru::JpegPerformance::BestSpeed
                                            : kobaru::JpegPerformance::BestQuality);
        image.setSmoothing((settings & 8) != 0);
        const kobaru::Picture& picture = image.picture();
        if (!picture.isEmpty() && (settings & 16)) {
            kobaru::Shrink(picture, 7, 5, settings % 6);
        }
    } catch (const kobaru::ConversionError&) {
    }
    return 0;
}
