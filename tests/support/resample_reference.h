// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

namespace kobaru {

// The box-filter resampling written out as it is defined: one extended
// precision expression per step, each stored into the type the definition
// gives. Slow; the fast resampler is checked against it byte for byte.
// `source` must be a 24-bit picture with both sides at least 1.
Picture resampleReference(const Picture& source, int width, int height);

}  // namespace kobaru
