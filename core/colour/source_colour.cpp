// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/colour/source_colour.h"

namespace kobaru {

SourceColour sourceColour(PixelLayout layout, const QByteArray& profile, ColourMode mode) {
    // The profile for pixels left unconverted for want of a usable one: sRGB under Srgb, empty
    // under Keep.
    const QByteArray assumed = mode == ColourMode::Srgb ? srgbProfile() : QByteArray();
    if (!profileDescribes(profile, layout)) {
        return {nullptr, assumed};
    }
    if (layout == PixelLayout::Rgb && mode == ColourMode::Keep) {
        return {nullptr, profile};
    }
    // Reached by RGB pixels under Srgb, and by grey and CMYK pixels in both modes.
    auto toSrgb = ColourConversion::toSrgb(profile, layout);
    if (!toSrgb) {
        return {nullptr, assumed};  // a profile littleCMS cannot read: as without one
    }
    return {std::move(toSrgb), srgbProfile()};
}

}  // namespace kobaru
