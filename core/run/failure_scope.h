// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"

#include <QString>

namespace kobaru {

// Whether a failure is one file's own or the whole run's. A photo that
// cannot be read or converted (damaged, of no format read, too large, gone,
// unreadable) is its file's: the run names it at the end and goes on. A
// fault every later file would meet as well stops the run at once: the save
// folder gone, no folder or not writable, a full disk or quota, a read-only
// file system, the disk failing, a size that is no valid size, a list that
// cannot be read on. `saveFolder` is the run's save folder, looked at when
// an output could not be made to tell its own fault from the folder's.
bool stopsTheRun(const Failure& failure, const QString& saveFolder);

}  // namespace kobaru
