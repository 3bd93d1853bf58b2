// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

namespace platform {

// The access and modification times of a file, to the nanosecond, as the
// file system keeps them.
struct FileTimes {
    timespec accessed{};
    timespec modified{};
};

}  // namespace platform
