// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/picture.h"

#include "core/base/conversion_error.h"
#include "files/memory_info.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kobaru {
namespace {

// Below this an allocation is not worth a look at the system's memory.
constexpr std::uint64_t kSmallAllocation = 64u << 20;

}  // namespace

// Requests of up to 64 MiB skip the query. Nothing is reserved here, so an allocation that follows
// can still fail and has to be handled by itself.
void ensureMemoryFor(std::uint64_t bytes) {
    if (bytes > kSmallAllocation && bytes > platform::availableMemoryBytes()) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
}

Picture::Picture(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    if (width < 0 || height < 0) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
    // Widened before multiplying: 40000 x 30000 in Rgb24 is 3,600,000,000 bytes, more than a
    // 32-bit int holds.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) *
                                static_cast<std::uint64_t>(height) *
                                (format == PixelFormat::Rgb24 ? 3u : 1u);
    ensureMemoryFor(bytes);
    try {
        // At least one byte is asked for, so a picture with a zero side still gets a buffer. The
        // bytes start out uninitialised.
        pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::uint64_t>(bytes, 1));
    } catch (const std::bad_alloc&) {
        throw ConversionError(Failure{FailureKind::OutOfMemory});
    }
}

Picture Picture::rgb(int width, int height) {
    return Picture(width, height, PixelFormat::Rgb24);
}

Picture Picture::palette(int width, int height, std::vector<Rgb> palette) {
    Picture picture(width, height, PixelFormat::Palette8);
    picture.palette_ = std::move(palette);
    return picture;
}

// Allocates through the private constructor, so a copy can throw out of memory too. A
// default-constructed source has no buffer, hence the test before copying.
Picture::Picture(const Picture& other) : Picture(other.width_, other.height_, other.format_) {
    palette_ = other.palette_;
    if (other.pixels_) {
        std::memcpy(pixels_.get(), other.pixels_.get(), other.byteCount());
    }
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // picture as it was.
        Picture copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Rgb Picture::colorAt(int x, int y) const {
    // `x` and `y` are not checked; the caller keeps them inside the picture.
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * bytesPerPixel();
    if (format_ == PixelFormat::Rgb24) {
        return {p[0], p[1], p[2]};
    }
    return *p < palette_.size() ? palette_[*p] : Rgb{};
}

Picture Picture::toRgb24() const {
    if (format_ == PixelFormat::Rgb24) {
        return *this;
    }
    Picture wide = rgb(width_, height_);
    // One entry for each value a byte can take, so the loop needs no bounds check; indexes past
    // the palette's end stay black, as in colorAt.
    std::array<Rgb, 256> lookup{};
    std::copy_n(palette_.begin(), std::min<std::size_t>(palette_.size(), 256), lookup.begin());
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    const std::uint8_t* in = pixels_.get();
    std::uint8_t* out = wide.pixels_.get();
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb c = lookup[in[i]];
        out[3 * i] = c.r;
        out[3 * i + 1] = c.g;
        out[3 * i + 2] = c.b;
    }
    return wide;
}

bool operator==(const Picture& a, const Picture& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.format_ != b.format_ ||
        a.palette_ != b.palette_) {
        return false;
    }
    // Buffers are compared only when they hold bytes, as a default-constructed picture has none.
    // Palette pictures compare by index and palette, not by the colours shown.
    return a.byteCount() == 0 || std::memcmp(a.bits(), b.bits(), a.byteCount()) == 0;
}

}  // namespace kobaru
