// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/file_update_lock.h"

#include "files/native_path.h"
#include "files/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <thread>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the flock before `deadline`, polling: flock itself cannot wait for a
// limited time. Nothing when it was taken.
std::optional<LockFailure> lockBefore(int fd, Clock::time_point deadline) {
    // Failed tries are spaced 1, 2, 4, 8, 16 and 32 ms apart, then 50 ms each, since doubling 32
    // passes the cap.
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return std::nullopt;
        }
        // An interrupted call counts as a busy one and is tried again. For other errors errno is
        // left as it is, because acquire reports it.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return LockFailure::CannotOpen;
        }
        // The time is checked after a try, so a patience of zero still gets one attempt.
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return LockFailure::Busy;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
}

}  // namespace

std::optional<FileUpdateLock> FileUpdateLock::acquire(const QString& path, LockRefusal* refusal,
                                                      std::chrono::milliseconds patience) {
    const QByteArray name = nativePath(path);
    // Set once for all rounds of the loop below: a path that keeps being replaced does not restart
    // the wait.
    const Clock::time_point deadline = Clock::now() + patience;
    const auto fail = [refusal](LockFailure why, int errorNumber = 0, unsigned fileType = 0) {
        if (refusal != nullptr) {
            *refusal = {why, errorNumber, fileType};
        }
        return std::nullopt;
    };
    for (;;) {
        // O_NONBLOCK lets the open of a named pipe return at once, and O_CLOEXEC keeps the
        // descriptor, and the flock with it, out of programs started later.
        UniqueFd fd(::open(name.constData(),
                           O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
        if (!fd.isValid()) {
            // With O_CREAT a folder already fails here, so it never reaches the file type check
            // below.
            return errno == EISDIR ? fail(LockFailure::NotAFile, 0, S_IFDIR)
                                   : fail(LockFailure::CannotOpen, errno);
        }
        struct stat held {};
        if (::fstat(fd.get(), &held) != 0) {
            return fail(LockFailure::CannotOpen, errno);
        }
        if (!S_ISREG(held.st_mode)) {
            return fail(LockFailure::NotAFile, 0, held.st_mode & S_IFMT);
        }
        if (const std::optional<LockFailure> refused = lockBefore(fd.get(), deadline)) {
            return fail(*refused, errno);
        }
        // A rename puts another inode under the name. A lock on the old inode would not exclude a
        // process that opens the path now, so device and inode must both match.
        struct stat named {};
        if (::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            return FileUpdateLock(fd.release());
        }
        // Replaced or moved while we waited: lock the file there now.
    }
}

FileUpdateLock::~FileUpdateLock() {
    // A moved-from lock holds -1 and closes nothing; otherwise closing the descriptor releases the
    // flock.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
