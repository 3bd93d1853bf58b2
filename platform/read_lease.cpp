// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_lease.h"

#include <fcntl.h>
#include <cerrno>
#include <csignal>

namespace platform {

ReadLease::ReadLease(int fd) : fd_(fd), state_(State::Unavailable) {
    if (::fcntl(fd_, F_SETSIG, SIGURG) != 0) {
        return;  // no safe way to be told of a writer: take no lease
    }
    if (::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0) {
        state_ = State::Held;
    } else if (errno == EAGAIN) {
        state_ = State::Refused;
    }
}

ReadLease::~ReadLease() {
    if (state_ == State::Held) {
        ::fcntl(fd_, F_SETLEASE, F_UNLCK);
    }
}

bool ReadLease::breaking() const {
    // While a break is pending the lease reports the type it is to become.
    return state_ == State::Held && ::fcntl(fd_, F_GETLEASE) == F_UNLCK;
}

}  // namespace platform
