// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a decode does with the colours of its source, and which profile then
// describes the decoded pixels. The rule, for pixels with a profile made for
// them:
//   - RGB pixels keep their colours and their profile, unless every picture
//     is to be converted to sRGB;
//   - grey and CMYK pixels become RGB, so they are converted from their
//     profile to sRGB (a profile for grey or ink cannot describe RGB);
//   - a converted picture is described by the sRGB profile.
// A source without a usable profile is decoded as before (CMYK by the plain
// ink formula) and is taken as sRGB when every picture is to be sRGB. A
// profile made for other pixels than the file's describes nothing: it is
// neither used nor carried.

#include "core/colour/colour_conversion.h"
#include "core/base/conversion_settings.h"

#include <QByteArray>

#include <memory>

namespace kobaru {

struct SourceColour {
    // Applied to every decoded row; none: the rows stay as decoded.
    std::shared_ptr<const ColourConversion> toSrgb;
    // The profile that describes the decoded pixels; empty: none is known.
    QByteArray profile;
};

// `profile` is the source's ICC profile (empty without one).
SourceColour sourceColour(PixelLayout layout, const QByteArray& profile, ColourMode mode);

}  // namespace kobaru
