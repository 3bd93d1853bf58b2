// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kobaru {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class PixelFormat {
    Rgb24,     // three bytes a pixel: red, green, blue
    Palette8,  // one byte a pixel: an index into the palette (grayscale decodes)
};

// An in-memory picture, rows top to bottom with no padding between them.
// Channels are stored in the order the JPEG library produces them; every
// operation treats the three channels alike, so the order changes no result.
class Picture {
  public:
    Picture() = default;

    // A picture whose pixel values are left for the caller to write.
    // Throws ConversionError (out of memory) when the system cannot hold it.
    static Picture rgb(int width, int height);
    static Picture palette(int width, int height, std::vector<Rgb> palette);

    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    PixelFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == PixelFormat::Rgb24 ? 3 : 1; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * bytesPerPixel(); }
    std::size_t byteCount() const { return stride() * static_cast<std::size_t>(height_); }

    std::uint8_t* row(int y) { return pixels_.get() + stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const {
        return pixels_.get() + stride() * static_cast<std::size_t>(y);
    }
    std::uint8_t* bits() { return pixels_.get(); }
    const std::uint8_t* bits() const { return pixels_.get(); }

    const std::vector<Rgb>& paletteEntries() const { return palette_; }

    // The colour of a pixel; for a palette picture, the entry its index selects
    // (an index past the palette's end reads as black).
    Rgb colorAt(int x, int y) const;

    // A 24-bit copy: palette pictures are widened, 24-bit ones copied.
    Picture toRgb24() const;

    friend bool operator==(const Picture& a, const Picture& b);

  private:
    Picture(int width, int height, PixelFormat format);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgb24;
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::vector<Rgb> palette_;
};

// Throws ConversionError (out of memory) when `bytes` more would not fit
// in the memory the system has available now.
void ensureMemoryFor(std::uint64_t bytes);

}  // namespace kobaru
