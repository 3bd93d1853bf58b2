// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/target_size.h"

#include "core/base/conversion_error.h"
#include "core/base/extended_precision.h"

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
        case SizeMode::smFitBox:
        case SizeMode::smScale:
            break;  // decided by their own rules below
    }
    return height > width;  // a stored mode outside 0-5 behaves as the long side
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

// A side the pixel modes give: never below the size field's least value, so
// that a strip far longer than wide, or a size stored by hand below 8, still
// makes a picture one can see. A percent alone may go below it.
int atLeastMinSize(int side) {
    return side < kMinSize ? kMinSize : side;
}

PictureSize atLeastMinSize(PictureSize size) {
    return {atLeastMinSize(size.width), atLeastMinSize(size.height)};
}

// The picture meets the box's top and bottom before its sides when it is
// relatively taller than the box: width / height < boxWidth / boxHeight,
// compared exactly in integers.
bool heightMeetsTheBox(int width, int height, int boxWidth, int boxHeight) {
    return static_cast<long long>(width) * boxHeight < static_cast<long long>(height) * boxWidth;
}

}  // namespace

PictureSize TargetSize(int width, int height, SizeMode mode, int size, int boxHeight) {
    if (mode == SizeMode::smScale) {
        if (width == 0 || height == 0) {
            // No picture to scale: the same failure as the sides' 0/0.
            throw ConversionError(Failure{FailureKind::NoSize});
        }
        return {scaledSide(size, 100, width), scaledSide(size, 100, height)};
    }
    size = atLeastMinSize(size);
    if (mode == SizeMode::smFitBox) {
        // A 0 x 0 picture fails in scaledSide's 0/0.
        boxHeight = atLeastMinSize(boxHeight);
        if (heightMeetsTheBox(width, height, size, boxHeight)) {
            return atLeastMinSize({scaledSide(width, height, boxHeight), boxHeight});
        }
        return atLeastMinSize({size, scaledSide(height, width, size)});
    }
    if (heightGetsSize(width, height, mode)) {
        return atLeastMinSize({scaledSide(width, height, size), size});
    }
    return atLeastMinSize({size, scaledSide(height, width, size)});
}

}  // namespace kobaru
