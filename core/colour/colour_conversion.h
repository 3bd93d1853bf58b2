// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pixels from the colour space an ICC profile describes to sRGB, with
// littleCMS: relative colorimetric rendering with black-point compensation,
// eight bits a channel. Used while decoding, a row at a time; any source of
// rows (a JPEG decode, a TIFF strip) can use it.
//
//   auto toSrgb = ColourConversion::toSrgb(profileBytes, PixelLayout::InvertedCmyk);
//   if (toSrgb) toSrgb->convert(cmykRow, rgbRow, width);

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <memory>

namespace kobaru {

// How the pixels of a source row are laid out, eight bits a channel.
enum class PixelLayout {
    Rgb,           // R, G, B
    Gray,          // one value, 0 black
    Cmyk,          // C, M, Y, K, 0 no ink
    InvertedCmyk,  // C, M, Y, K, 0 full ink (Adobe's JPEG convention)
};

int bytesPerPixel(PixelLayout layout);

// Whether `profile` is meant for pixels of `layout`, by the data colour space
// its header names (read without littleCMS, so any profile is judged).
bool profileDescribes(QByteArrayView profile, PixelLayout layout);

class ColourConversion {
  public:
    // The conversion of pixels of `layout` described by `profile` to sRGB;
    // nothing when the profile is not for such pixels or littleCMS cannot
    // use it. To be used by one thread at a time (each decode makes its own).
    static std::shared_ptr<const ColourConversion> toSrgb(QByteArrayView profile,
                                                          PixelLayout layout);

    ~ColourConversion();
    ColourConversion(const ColourConversion&) = delete;
    ColourConversion& operator=(const ColourConversion&) = delete;

    PixelLayout layout() const { return layout_; }

    // `width` pixels of the layout at `in` to `width` R, G, B pixels at
    // `out`; for an RGB layout `in` and `out` may be the same row.
    void convert(const std::uint8_t* in, std::uint8_t* out, int width) const;

  private:
    ColourConversion(void* transform, PixelLayout layout);

    void* transform_;
    PixelLayout layout_;
};

// The compact sRGB profile (littleCMS's own, a few hundred bytes) that
// pictures converted to sRGB carry.
const QByteArray& srgbProfile();

// littleCMS stamps a profile it saves with the time of saving. A profile we
// make is stamped with one fixed date instead (2026-01-01 00:00:00), so the
// same photo converted twice gives the same bytes. A profile shorter than its
// 128-byte header is left as it is.
void stampFixedProfileDate(QByteArray& profile);

}  // namespace kobaru
