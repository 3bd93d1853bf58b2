// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interrupt.h"

#include "files/temporary_files.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <csignal>

namespace kobaru::cli {
namespace {

std::atomic<bool> requested = false;
StopFlag stopNow;
int wakeRead = -1;
int wakeWrite = -1;

// Only async-signal-safe calls here. The handler may run on any thread (the
// workers of --jobs), so a waiting question learns of it through the pipe.
void onInterrupt(int) {
    if (requested.exchange(true)) {
        platform::removeTemporaryFilesInWork();
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    stopNow.request();
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
    }
}

}  // namespace

void installInterruptHandler() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns at once
    ::sigaction(SIGINT, &action, nullptr);
}

bool interruptRequested() {
    return requested;
}

const StopFlag& interruptStop() {
    return stopNow;
}

int interruptWakeDescriptor() {
    return wakeRead;
}

}  // namespace kobaru::cli
