// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/conversion_settings.h"

namespace kobaru {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The new size of a picture of `width` x `height` (as it will be saved, so
// after any rotation) when `mode` decides which side gets `size`. The other
// side keeps the aspect ratio, computed in extended precision and rounded to
// nearest with ties to even; no side comes out below 1. A picture with a
// zero side has no ratio: ConversionError (NoSize).
PictureSize TargetSize(int width, int height, SizeMode mode, int size);

}  // namespace kobaru
