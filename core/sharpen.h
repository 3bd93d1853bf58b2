#pragma once

#include "core/picture.h"

#include <cstdint>

namespace kobaru {

// Sharpens a 24-bit picture in place at level `sharp` (1-5; 0 does nothing):
// the five-point kernel 5C - U - L - R - D averaged with k copies of the
// centre, k = 10 - 2 x sharp (1 at level 5), in integers truncating toward
// zero and clamped to 0-255. Every neighbour is read from the unsharpened
// picture; the outermost rows and columns keep their values.
void sharpen(Picture& picture, int sharp);

// The blend weight of a sharpness level.
std::int64_t sharpenBlendWeight(int sharp);

}  // namespace kobaru
