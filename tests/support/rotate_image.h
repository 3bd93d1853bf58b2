// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_settings.h"
#include "core/base/picture.h"

namespace kobaru {

// Turns or mirrors `picture` in place and returns it. rmNone leaves it as it
// is (a palette picture stays one); every other mode leaves a 24-bit picture,
// a palette picture's pixels taking the colours their indices select.
Picture& RotateImage(RotationMode mode, Picture& picture);

}  // namespace kobaru
