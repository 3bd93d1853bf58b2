// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/photo_image.h"

#include <QRect>
#include <QSize>

namespace kobaru {

// The side of the square a preview is fitted into, inside its 117-pixel box.
inline constexpr int kPreviewFit = 111;

// The reduced-decode scale a preview asks for, given the size the file has at 1/8:
// the smallest scale whose picture still fills the box well enough.
DecodeScale previewScale(int widthAtEighth, int heightAtEighth);

// The preview's place in a box of `box`: the longer side fitted to 111
// pixels (a square fits both), the other rounded to nearest with halves to
// even, centred with the halvings truncating.
QRect previewRect(int pictureWidth, int pictureHeight, QSize box);

}  // namespace kobaru
