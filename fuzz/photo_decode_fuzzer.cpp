// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, decoding and converting arbitrary bytes of one photo format
// (KOBARU_FUZZ_FORMAT, a PhotoFormat): every outcome is a picture or a
// ConversionError, never a crash, a hang, an unbounded allocation or a byte
// of output nobody wrote. Inputs of other formats are passed over, so each
// harness spends its time in its own reader; the JPEG harness also takes
// bytes of no known format, which go to the JPEG decoder.
#include "core/base/conversion_error.h"
#include "core/run/convert_file.h"
#include "core/formats/photo_decoder.h"
#include "core/formats/photo_image.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads every byte, so that the sanitizers see each one.
unsigned checksum(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = sum * 31u + bytes[i];
    }
    return sum;
}

volatile unsigned sink = 0;

// Small pictures only: the point is the parsing, and big ones are slow under
// the sanitizers.
constexpr std::int64_t kMostPixels = 1 << 20;

// A header that claims a large picture is not decoded (too slow under the
// sanitizers), but its decode is started under a small memory limit: the
// checks that refuse a file whose bytes cannot hold its picture, and the
// memory check, must both come before anything of the picture's size is
// allocated.
void startAsALargeHeaderWould(const QByteArray& file) {
    kobaru::DecodeOptions options;
    options.memoryLimit = 16u << 20;
    const auto decoder = kobaru::openPhotoDecoder(file, options);
    decoder->start();
    sink = sink + static_cast<unsigned>(decoder->width());
}

void decodeAsThePreviewDoes(const QByteArray& file, std::uint8_t settings) {
    kobaru::PhotoImage image;
    image.setMemoryLimit(16u << 20);
    image.setApplyOwnTurns((settings & 16) != 0);
    image.loadFromBytes(file);
    image.setScale(static_cast<kobaru::DecodeScale>(1 << (settings & 3)));
    image.setPerformance((settings & 4) ? kobaru::DecodePerformance::BestSpeed
                                        : kobaru::DecodePerformance::BestQuality);
    image.setSmoothing((settings & 8) != 0);
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMostPixels) {
        startAsALargeHeaderWould(file);
        return;
    }
    const kobaru::Picture& picture = image.picture();
    sink = sink + checksum(picture.bits(), picture.byteCount()) +
           static_cast<unsigned>(image.orientation());
}

void convertAsTheBatchDoes(const QByteArray& file, std::uint8_t settings, std::uint8_t size) {
    kobaru::ConversionSettings s;
    s.SizePos = static_cast<kobaru::SizeMode>(settings & 3);
    s.Size = 8 + size % 120;
    s.Rotation = static_cast<kobaru::RotationMode>((settings >> 2) % 6);
    s.Sharp = (settings >> 4) % 6;
    s.FollowOrientation = (settings & 0x40) != 0;
    s.Metadata = static_cast<kobaru::MetadataMode>(size % 3);
    s.NoEnlarge = (settings & 0x80) != 0;
    s.Progressive = (size & 0x80) != 0;
    s.Colour = (size & 0x40) != 0 ? kobaru::ColourMode::Srgb : kobaru::ColourMode::Keep;
    {
        // The conversion takes no memory limit: keep to pictures, read and
        // made, that are quick to convert under the sanitizers.
        kobaru::DecodeOptions options;
        options.applyOwnTurns = s.FollowOrientation;
        const auto header = kobaru::openPhotoDecoder(file, options);
        const int w = header->width();
        const int h = header->height();
        if (static_cast<std::int64_t>(w) * h > kMostPixels) {
            return;
        }
        for (const kobaru::PictureSize target :
             {kobaru::convertedSize(w, h, s), kobaru::convertedSize(h, w, s)}) {
            if (static_cast<std::int64_t>(target.width) * target.height > kMostPixels) {
                return;
            }
        }
    }
    const QByteArray converted = kobaru::convertedBytes(file, s);
    sink = sink + checksum(reinterpret_cast<const std::uint8_t*>(converted.constData()),
                           static_cast<std::size_t>(converted.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    // The first two bytes pick the settings; the rest is the file.
    const std::uint8_t settings = data[0];
    const std::uint8_t targetSize = data[1];
    const QByteArray file(reinterpret_cast<const char*>(data + 2),
                          static_cast<qsizetype>(size - 2));
    const kobaru::PhotoFormat format = kobaru::photoFormatOf(file);
    constexpr kobaru::PhotoFormat harnessFormat = kobaru::PhotoFormat::KOBARU_FUZZ_FORMAT;
    if (format != harnessFormat && !(harnessFormat == kobaru::PhotoFormat::Jpeg &&
                                     format == kobaru::PhotoFormat::Unknown)) {
        return 0;
    }
    try {
        decodeAsThePreviewDoes(file, settings);
    } catch (const kobaru::ConversionError&) {
    }
    try {
        convertAsTheBatchDoes(file, settings, targetSize);
    } catch (const kobaru::ConversionError&) {
    }
    return 0;
}
