// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/processor_count.h"

#include <sched.h>

#include <thread>

namespace platform {

int processorCount() {
    // The affinity mask, not the machine's count: a job runner or a
    // container may give the process fewer processors than the machine has.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return CPU_COUNT(&set);
    }
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace platform
