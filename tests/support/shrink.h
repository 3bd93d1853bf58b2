// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

namespace kobaru {

// Resamples `source` to exactly `width` x `height` with the box filter (each
// target pixel the coverage-weighted mean of the source pixels under its
// footprint), then sharpens at level `sharp`. The source is left alone; a
// palette picture is widened to 24 bits first. Both sides of the source and
// of the target must be at least 1.
Picture Shrink(const Picture& source, int width, int height, int sharp);

}  // namespace kobaru
