// SPDX-License-Identifier: GPL-3.0-or-later
#include "shrink.h"

#include "core/scaling/resample.h"
#include "core/pixels/sharpen.h"

#include <cassert>

namespace kobaru {

// Resamples first and sharpens the new picture in place, so `sharp` acts on target pixels; only a
// source that is not Rgb24 is converted beforehand.
Picture Shrink(const Picture& source, int width, int height, int sharp) {
    assert(source.width() >= 1 && source.height() >= 1);
    Picture result = source.format() == PixelFormat::Rgb24
                         ? resample(source, width, height)
                         : resample(source.toRgb24(), width, height);
    sharpen(result, sharp);
    return result;
}

}  // namespace kobaru
