// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"

#include <QImage>

namespace kobaru {

// A copy of a picture that Qt can draw (palette pictures keep their colours).
QImage toQImage(const Picture& picture);

}  // namespace kobaru
