// SPDX-License-Identifier: GPL-3.0-or-later
#include "rotate_image.h"

#include "core/pixels/picture_turn.h"

namespace kobaru {

// Replaces the picture with its turned copy; the range check relies on the turning modes being
// contiguous in the enum.
Picture& RotateImage(RotationMode mode, Picture& picture) {
    if (mode < RotationMode::rmRight90 || mode > RotationMode::rmFlipVertical) {
        return picture;
    }
    picture = turnPicture(picture, Turn::fromRotation(mode));
    return picture;
}

}  // namespace kobaru
