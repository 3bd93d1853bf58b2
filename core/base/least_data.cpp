// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/least_data.h"

#include "core/base/conversion_error.h"

#include <algorithm>
#include <array>

namespace kobaru {
namespace {

std::uint64_t divideRoundingUp(std::uint64_t value, std::uint64_t by) {
    return (value + by - 1) / by;
}

unsigned bigEndian16(const unsigned char* at) {
    return (unsigned{at[0]} << 8) | unsigned{at[1]};
}

std::uint32_t bigEndian32(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

// What the first frame header and the first scan header of a JPEG file say.
struct JpegLayout {
    bool found = false;   // a frame header, then a scan header
    bool huffman = true;  // not arithmetic-coded
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    int components = 0;
    std::array<unsigned, 4> horizontal{};
    std::array<unsigned, 4> vertical{};
    std::uint64_t entropyStart = 0;  // just after the first scan header
};

bool isFrameMarker(unsigned marker) {
    // SOF0-SOF15, except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegLayout readJpegLayout(const QByteArray& bytes) {
    JpegLayout layout;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::uint64_t>(bytes.size());
    std::uint64_t at = 2;  // past SOI
    bool frame = false;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            return {};  // not a marker where one must be: the library says what is wrong
        }
        const unsigned marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // no length
            continue;
        }
        const std::uint64_t length = bigEndian16(data + at + 2);
        if (length < 2 || at + 2 + length > size) {
            return {};
        }
        const unsigned char* segment = data + at + 4;
        if (isFrameMarker(marker) && !frame) {
            if (length < 8) {
                return {};
            }
            frame = true;
            layout.huffman = marker < 0xC8;
            layout.height = bigEndian16(segment + 1);
            layout.width = bigEndian16(segment + 3);
            layout.components = segment[5];
            if (layout.components < 1 || layout.components > 4 ||
                length < 8 + 3u * static_cast<unsigned>(layout.components)) {
                return {};
            }
            for (int c = 0; c < layout.components; ++c) {
                const unsigned sampling = segment[6 + 3 * c + 1];
                layout.horizontal[static_cast<std::size_t>(c)] = std::max(sampling >> 4, 1u);
                layout.vertical[static_cast<std::size_t>(c)] = std::max(sampling & 15u, 1u);
            }
        } else if (marker == 0xDA) {
            layout.found = frame;
            layout.entropyStart = at + 2 + length;
            return layout;
        }
        at += 2 + length;
    }
    return {};
}

// The 8 x 8 blocks of every component, each component's own count (as a
// scan of it alone codes them, without an interleaved scan's padding).
std::uint64_t jpegBlocks(const JpegLayout& layout) {
    const auto components = static_cast<std::size_t>(layout.components);
    const unsigned hMax =
        *std::max_element(layout.horizontal.begin(), layout.horizontal.begin() + components);
    const unsigned vMax =
        *std::max_element(layout.vertical.begin(), layout.vertical.begin() + components);
    std::uint64_t blocks = 0;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint64_t w = divideRoundingUp(layout.width * layout.horizontal[c], hMax);
        const std::uint64_t h = divideRoundingUp(layout.height * layout.vertical[c], vMax);
        blocks += divideRoundingUp(w, 8) * divideRoundingUp(h, 8);
    }
    return blocks;
}

}  // namespace

void requireLeastData(const QString& format, std::uint64_t available, std::uint64_t least,
                      std::int64_t width, std::int64_t height) {
    if (available >= least) {
        return;
    }
    throw ConversionError(pictureFailure(
        FailureKind::DataCutShort, format,
        QStringLiteral("a picture of %1 × %2 takes at least %3 bytes of data, the file holds %4")
            .arg(width)
            .arg(height)
            .arg(least)
            .arg(available)));
}

void checkJpegData(const QByteArray& bytes) {
    // Real files take two bits a block at the least (a flat grey picture
    // written by cjpeg -optimize or -progressive); an eighth of a bit is
    // allowed.
    constexpr std::uint64_t kMostBlocksPerByte = 64;
    const JpegLayout layout = readJpegLayout(bytes);
    if (!layout.found || !layout.huffman || layout.width == 0 || layout.height == 0) {
        return;
    }
    const std::uint64_t available = static_cast<std::uint64_t>(bytes.size()) - layout.entropyStart;
    requireLeastData(QStringLiteral("JPEG"), available, jpegBlocks(layout) / kMostBlocksPerByte,
                     static_cast<std::int64_t>(layout.width),
                     static_cast<std::int64_t>(layout.height));
}

void checkPngData(const QByteArray& bytes) {
    constexpr std::uint64_t kMostDeflateExpansion = 1032;
    constexpr std::uint64_t kSignature = 8;
    constexpr std::uint64_t kHeaderEnd = kSignature + 8 + 13;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::uint64_t>(bytes.size());
    if (size < kHeaderEnd) {
        return;
    }
    // IHDR, the first chunk: the samples as the file stores them.
    const std::int64_t width = bigEndian32(data + 16);
    const std::int64_t height = bigEndian32(data + 20);
    const int depth = data[24];
    constexpr std::array<int, 7> kChannelsOfColourType{1, 0, 3, 1, 2, 0, 4};
    const int channels =
        data[25] < kChannelsOfColourType.size() ? kChannelsOfColourType[data[25]] : 0;
    const int bitsPerPixel = depth * channels;
    std::uint64_t idat = 0;
    for (std::uint64_t at = kSignature; at + 8 <= size;) {
        const std::uint64_t length = bigEndian32(data + at);
        const bool isIdat = data[at + 4] == 'I' && data[at + 5] == 'D' && data[at + 6] == 'A' &&
                            data[at + 7] == 'T';
        const std::uint64_t present = std::min(length, size - (at + 8));
        if (isIdat) {
            idat += present;
        }
        if (data[at + 4] == 'I' && data[at + 5] == 'E' && data[at + 6] == 'N' &&
            data[at + 7] == 'D') {
            break;
        }
        at += 8 + present + 4;  // the chunk, its CRC
    }
    const std::uint64_t samples =
        divideRoundingUp(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                             static_cast<std::uint64_t>(bitsPerPixel),
                         8);
    requireLeastData(QStringLiteral("PNG"), idat, samples / kMostDeflateExpansion, width, height);
}

void checkGifFrameData(std::uint64_t available, std::int64_t width, std::int64_t height) {
    constexpr std::uint64_t kMostPixelsPerByte = 4096;
    requireLeastData(
        QStringLiteral("GIF"), available,
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) / kMostPixelsPerByte,
        width, height);
}

std::uint64_t tiffMostExpansion(int compression) {
    switch (compression) {
        case 1:  // none
            return 1;
        case 32773:  // PackBits: 128 bytes in two
            return 64;
        case 8:      // Deflate
        case 32946:  // Deflate, the old code
            return 1032;
        case 5:  // LZW: twelve-bit codes of at most 4096 bytes
        case 7:  // JPEG, by the bound above
            return 4096;
        default:  // fax codes a white row in a bit; others unknown
            return std::uint64_t{1} << 20;
    }
}

}  // namespace kobaru
