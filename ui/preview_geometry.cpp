// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preview_geometry.h"

#include "core/base/extended_precision.h"

#include <cmath>

namespace kobaru {

// Chooses how far a preview may be reduced while decoding, then where it is drawn. The shorter
// side at 1/8 decides the scale: 20 is below 28, so Half is taken, which gives about 80 pixels.
DecodeScale previewScale(int widthAtEighth, int heightAtEighth) {
    if (widthAtEighth < 14 || heightAtEighth < 14) {
        return DecodeScale::Full;
    }
    if (widthAtEighth < 28 || heightAtEighth < 28) {
        return DecodeScale::Half;
    }
    if (widthAtEighth < 55 || heightAtEighth < 55) {
        return DecodeScale::Quarter;
    }
    return DecodeScale::Eighth;
}

// A 200 x 150 picture in a 117-pixel box becomes 111 x 83 (83.25 rounded), placed at 3, 17.
QRect previewRect(int pictureWidth, int pictureHeight, QSize box) {
    const auto scaled = [](int side, int longSide) {
        const Extended ratio = static_cast<Extended>(side) / longSide;
        return static_cast<int>(std::nearbyintl(ratio * kPreviewFit));
    };
    QSize size;
    if (pictureWidth > pictureHeight) {
        size = {kPreviewFit, scaled(pictureHeight, pictureWidth)};
    } else {
        size = {scaled(pictureWidth, pictureHeight), kPreviewFit};
    }
    return {(box.width() - size.width()) / 2, (box.height() - size.height()) / 2, size.width(),
            size.height()};
}

}  // namespace kobaru
