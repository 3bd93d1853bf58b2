// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/bmp_decoder.h"

#include "core/formats/bmp_run_lengths.h"
#include "core/base/conversion_error.h"
#include "core/base/least_data.h"
#include "core/base/over_white.h"

// Debian's libstb holds the implementation: only the declarations here.
#include <stb/stb_image.h>

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace kobaru {
namespace {

[[noreturn]] void failWith(const char* reason) {
    throw ConversionError(badPicture(QStringLiteral("BMP"),
                                     QString::fromUtf8(reason != nullptr ? reason : "unreadable")));
}

// Refuses, before stb_image allocates the picture, a BMP file whose rows
// (of `width` x `height` pixels, uncompressed) end before the file does:
// stb_image would read the missing bytes as zeros and give a picture black
// where the file was cut, or all black for a header alone. Only the header's
// fields are read: the 12-byte header of OS/2 1.x and the longer ones of
// Windows and OS/2 2.x.
void checkRowsPresent(const QByteArray& bytes, int width, int height) {
    constexpr qsizetype kCoreHeaderEnd = 26;
    constexpr qsizetype kInfoHeaderEnd = 34;
    if (bytes.size() < kCoreHeaderEnd) {
        return;
    }
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(header + 14);
    std::uint64_t bits = 0;
    if (infoSize == 12) {
        bits = qFromLittleEndian<quint16>(header + 24);
    } else {
        if (infoSize < 16 || bytes.size() < kInfoHeaderEnd) {
            return;
        }
        bits = qFromLittleEndian<quint16>(header + 28);
        const quint32 compression = infoSize >= 20 ? qFromLittleEndian<quint32>(header + 30) : 0;
        constexpr quint32 kRgb = 0;
        constexpr quint32 kBitFields = 3;
        constexpr quint32 kAlphaBitFields = 6;
        if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) {
            return;
        }
    }
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t end = qFromLittleEndian<quint32>(header + 10) +
                              stride * static_cast<std::uint64_t>(height);
    requireLeastData(QStringLiteral("BMP"), static_cast<std::uint64_t>(bytes.size()), end, width,
                     height);
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// A BMP file decoded whole by stb_image (which has no row-by-row reading),
// or by bmp_run_lengths for the run-length-coded files stb_image does not
// read, then handed out a few rows at a time: R, G, B, or R, G, B, A
// composited over white when the file has an alpha channel.
class BmpDecoder : public PhotoDecoder {
  public:
    BmpDecoder(const QByteArray& bytes, const DecodeOptions& options)
        : PhotoDecoder(options), bytes_(bytes) {
        if (bytes.size() > INT_MAX) {
            failWith("too large a file");
        }
        runLengths_ = runLengthBmpOf(bytes_);
        if (runLengths_) {
            width_ = runLengths_->width;
            height_ = runLengths_->height;
            return;
        }
        int components = 0;
        if (stbi_info_from_memory(data(), static_cast<int>(bytes_.size()), &width_, &height_,
                                  &components) == 0) {
            failWith(stbi_failure_reason());
        }
        // A file stored top row first has a negative height, which stb_image
        // tells as it is stored here (its decode turns the rows upright).
        if (height_ < 0 && height_ != INT_MIN) {
            height_ = -height_;
        }
        if (width_ == 0 || height_ == 0) {
            failWith("no pixels");
        }
        checkPictureSize(width_, height_);
        checkRowsPresent(bytes_, width_, height_);
        channels_ = components == 4 ? 4 : 3;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    const SourceColour& colour() const override { return colour_; }
    const std::vector<JpegMarker>& markers() const override {
        static const std::vector<JpegMarker> none;
        return none;
    }
    std::uint64_t decodeMemory() const override {
        return static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_) *
               static_cast<std::uint64_t>(channels_);
    }

    void start() override {
        ensureMemoryFor(decodeMemory());
        throwIfStopped(options_.stop);
        if (runLengths_) {
            try {
                runPixels_.resize(static_cast<std::size_t>(decodeMemory()));
            } catch (const std::bad_alloc&) {
                throw ConversionError(Failure{FailureKind::OutOfMemory});
            }
            decodeRunLengths(bytes_, *runLengths_, runPixels_.data(), options_.stop);
            pixels_ = runPixels_.data();
            return;
        }
        int width = 0;
        int height = 0;
        int components = 0;
        stbPixels_.reset(stbi_load_from_memory(data(), static_cast<int>(bytes_.size()), &width,
                                               &height, &components, channels_));
        if (!stbPixels_) {
            failWith(stbi_failure_reason());
        }
        pixels_ = stbPixels_.get();
        if (width != width_ || height != height_) {
            failWith("the header changed its size");
        }
        throwIfStopped(options_.stop);
    }

    int readRows(std::uint8_t** rows, int count) override;
    int rowsRead() const override { return rowsRead_; }
    void finish() override {
        pixels_ = nullptr;
        stbPixels_.reset();
        runPixels_ = {};
    }

  private:
    const stbi_uc* data() const { return reinterpret_cast<const stbi_uc*>(bytes_.constData()); }

    const QByteArray& bytes_;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 3;
    std::optional<RunLengthBmp> runLengths_;
    std::unique_ptr<stbi_uc, StbFree> stbPixels_;
    std::vector<std::uint8_t> runPixels_;
    const stbi_uc* pixels_ = nullptr;
    SourceColour colour_;
    int rowsRead_ = 0;
};

int BmpDecoder::readRows(std::uint8_t** rows, int count) {
    throwIfStopped(options_.stop);
    const int read = std::min(count, height_ - rowsRead_);
    const std::size_t width = static_cast<std::size_t>(width_);
    for (int i = 0; i < read; ++i) {
        const stbi_uc* in = pixels_ + static_cast<std::size_t>(rowsRead_ + i) * width *
                                          static_cast<std::size_t>(channels_);
        std::uint8_t* out = rows[i];
        if (channels_ == 3) {
            std::memcpy(out, in, width * 3);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned a = in[4 * x + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                out[3 * x + c] = overWhite8(in[4 * x + c], a);
            }
        }
    }
    rowsRead_ += read;
    return read;
}

}  // namespace

std::unique_ptr<PhotoDecoder> openBmpDecoder(const QByteArray& bytes, const DecodeOptions& options) {
    return std::make_unique<BmpDecoder>(bytes, options);
}

}  // namespace kobaru
