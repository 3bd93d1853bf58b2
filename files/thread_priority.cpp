// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void lowerThisThreadsPriorityForGood() {
    // On Linux the nice value belongs to each thread and new threads take
    // their creator's; raising one's own needs no privilege.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    const int current = ::getpriority(PRIO_PROCESS, thread);
    ::setpriority(PRIO_PROCESS, thread, current + 5);
}

}  // namespace platform
