// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/target_size.h"

#include "core/conversion_error.h"
#include "core/extended_precision.h"

#include <cmath>

namespace kobaru {
namespace {

bool heightGetsSize(int width, int height, SizeMode mode) {
    switch (mode) {
        case SizeMode::smVertical:
            return true;
        case SizeMode::smHorizontal:
            return false;
        case SizeMode::smLongSide:
            return height > width;
        case SizeMode::smShortSide:
            return height < width;
    }
    return height > width;  // a stored mode outside 0-3 behaves as the long side
}

// round((numerator / denominator) * size): the quotient and the product are
// each rounded to the extended format, the result to the nearest integer.
int scaledSide(int numerator, int denominator, int size) {
    if (denominator == 0) {
        // 0/0 is an invalid operation; x/0 cannot occur, as a picture
        // without a header has both sides 0.
        throw ConversionError(Failure{FailureKind::NoSize});
    }
    const Extended quotient = static_cast<Extended>(numerator) / denominator;
    const Extended product = quotient * static_cast<Extended>(size);
    const Extended rounded = std::nearbyintl(product);
    if (rounded < 1) {
        return 1;
    }
    if (rounded > 2147483647.0L) {
        return 2147483647;
    }
    return static_cast<int>(rounded);
}

int atLeastOne(int side) {
    return side < 1 ? 1 : side;
}

}  // namespace

PictureSize TargetSize(int width, int height, SizeMode mode, int size) {
    if (heightGetsSize(width, height, mode)) {
        return {scaledSide(width, height, size), atLeastOne(size)};
    }
    return {atLeastOne(size), scaledSide(height, width, size)};
}

}  // namespace kobaru
