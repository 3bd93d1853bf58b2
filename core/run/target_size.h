// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"

namespace kobaru {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The new size of a picture of `width` x `height` (as it will be saved, so
// after any rotation) under `mode`:
// - the four sides: the side `mode` names gets `size`, the other one keeps
//   the aspect ratio;
// - smFitBox: the largest size within `size` x `boxHeight` with the aspect
//   ratio kept (the side that meets the box's edge gets that edge);
// - smScale: both sides at `size` percent.
// A computed side is taken in extended precision and rounded to nearest with
// ties to even. Under the sides and the box no side comes out below kMinSize
// (8): a size below it counts as 8, and the other side of a strip too thin
// to keep its ratio becomes 8; under smScale no side comes out below 1. A picture with a zero side (a
// file without a header) has no ratio: ConversionError with the arithmetic
// error's text.
PictureSize TargetSize(int width, int height, SizeMode mode, int size, int boxHeight = 0);

}  // namespace kobaru
