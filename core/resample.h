#pragma once

#include "core/picture.h"

namespace kobaru {

// The box-filter resampling of a 24-bit picture; byte for byte the result of
// resampleReference, computed faster.
Picture resample(const Picture& source, int width, int height);

}  // namespace kobaru
