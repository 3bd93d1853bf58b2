// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes/process_handle.h"

#include <QFile>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace platform {
namespace {

// Tells whether a process has ended, through a pidfd where the kernel gives one and otherwise by
// checking its id every 50 ms. open() settles the way once: a handle with pid_ set but no valid
// pidfd_ is a polling one, and hasEnded() and waitForEnd() branch on that. Both count an invalid
// handle as ended.
constexpr int kPollIntervalMs = 50;

bool processExists(pid_t pid) {
    // Only ESRCH proves absence; EPERM means the process exists but may not be signalled.
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        return false;
    }
    // kill() also succeeds for a zombie; the state letter in /proc tells.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;  // no /proc: trust kill()
    }
    const QByteArray line = stat.readAll();
    // The program name in parentheses may itself contain ")", so the last one counts: in "12 (a)
    // b) S 1" the state is two characters after it.
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0 || end + 2 >= line.size()) {
        return true;
    }
    const char state = line.at(end + 2);
    return state != 'Z' && state != 'X';
}

bool readable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    int result = 0;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result != 0;  // an error counts as ended: nothing to wait for
}

}  // namespace

ProcessHandle ProcessHandle::open(pid_t pid) {
    ProcessHandle handle;
    if (pid <= 0) {
        return handle;
    }
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        handle.pid_ = pid;
        handle.pidfd_.reset(static_cast<int>(fd));
        return handle;
    }
    // There is nothing to poll for after these errors; others, such as ENOSYS on an older kernel,
    // fall back to polling.
    if (errno == ESRCH || errno == EINVAL) {
        return handle;
    }
    return openPolling(pid);
}

ProcessHandle ProcessHandle::openPolling(pid_t pid) {
    ProcessHandle handle;
    if (pid > 0 && processExists(pid)) {
        handle.pid_ = pid;
    }
    return handle;
}

bool ProcessHandle::hasEnded() const {
    if (!isValid()) {
        return true;
    }
    if (pidfd_.isValid()) {
        return readable(pidfd_.get(), 0);
    }
    return !processExists(pid_);
}

bool ProcessHandle::waitForEnd(int milliseconds) const {
    if (!isValid()) {
        return true;
    }
    if (pidfd_.isValid()) {
        return readable(pidfd_.get(), milliseconds);
    }
    const timespec interval{0, kPollIntervalMs * 1000000L};
    for (int waited = 0; processExists(pid_); waited += kPollIntervalMs) {
        // A limit of 0 checks once without sleeping; 120 sleeps at 0, 50 and 100, then gives up at
        // 150.
        if (milliseconds >= 0 && waited >= milliseconds) {
            return false;
        }
        ::nanosleep(&interval, nullptr);
    }
    return true;
}

void ProcessHandle::close() {
    pidfd_.reset();
    pid_ = -1;
}

}  // namespace platform
