// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/extended_precision.h"
#include "core/picture.h"

namespace kobaru {

// 10^-6 cut to a 64-bit significand: 9671406556917033397 x 2^-83, a hair
// below 10^-6 (the decimal literal would round up).
inline constexpr Extended ResampleEpsilon = 9671406556917033397.0L * 0x1p-83L;

// The part of the cell [index, index + 1] inside [lo, hi], by the first case
// that applies (whole; cut at the start; cut at the end; cut at both),
// computed in extended precision and stored as a double.
double resampleCoverage(int index, double lo, double hi);

// The box-filter resampling written out as it is defined: one extended
// precision expression per step, each stored into the type the definition
// gives. Slow; the fast resampler is checked against it byte for byte.
// `source` must be a 24-bit picture with both sides at least 1.
Picture resampleReference(const Picture& source, int width, int height);

}  // namespace kobaru
