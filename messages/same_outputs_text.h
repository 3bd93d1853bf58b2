// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/run/batch_run.h"

#include <QString>

#include <vector>

namespace kobaru {

// The files that would be converted into one name, a line each:
// "IMG_1.HEIC, IMG_1.jpg → /out/IMG_1-s.jpg" (the inputs by their names in
// their folder when they share one, the output by its whole path). At most
// `maxLines` lines; more are summed up in a last line.
QString sameOutputsText(const std::vector<SameOutput>& same, int maxLines);

}  // namespace kobaru
