// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/unique_fd.h"

#include <sys/types.h>

namespace platform {

// A handle on a running process, ours or not, that can tell when it ends.
// On Linux 5.3 and later it is a pidfd, which also stays tied to the very
// process it was opened for even when its id is later reused; elsewhere
// the process table is polled.
class ProcessHandle {
  public:
    // Opens the process with the id `pid`; invalid when there is none
    // (ids of 0 and below never name one).
    static ProcessHandle open(pid_t pid);

    bool isValid() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Whether the process has ended (a process that has ended but has not
    // been reaped by its parent counts as ended).
    bool hasEnded() const;
    // Waits at most `milliseconds` (negative: without a limit) until the
    // process has ended; answers whether it has.
    bool waitForEnd(int milliseconds = -1) const;
    void close();

    // Forces the polling fallback, as on a kernel without pidfds.
    static ProcessHandle openPolling(pid_t pid);

  private:
    pid_t pid_ = -1;
    UniqueFd pidfd_;
};

}  // namespace platform
