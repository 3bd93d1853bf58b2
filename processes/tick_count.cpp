// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/tick_count.h"

#include <ctime>

namespace platform {

// Reads the boot clock, which also counts suspended time, and keeps the low 32 bits of its
// milliseconds, so it wraps after about 49.7 days.
std::uint32_t tickCount() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform
