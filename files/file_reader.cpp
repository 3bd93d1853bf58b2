// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_reader.h"

#include "files/native_path.h"
#include "files/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

// Opens a plain file for reading, or nothing. A named pipe or a device
// (a FIFO called "x.jpg", say) is refused without waiting for a writer or
// touching the device: it is tested before opening, and the open itself does
// not block, in case the name was swapped for a pipe in between.
UniqueFd openRegularFile(const QByteArray& name) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        errno = 0;
        return {};
    }
    UniqueFd file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return {};
    }
    return file;
}

// Whether a process has the file of `fd` open for writing, which is how a
// half-written file is recognised. Checked by taking a read lease and letting
// it go at once; where leases are not available (not our file, some file
// systems) the answer is no. A writer arriving while the lease is held makes
// the kernel signal the holder, by default with SIGIO, whose default action
// ends the process: the lease announces itself with SIGURG instead, which a
// process ignores unless it asks for it (nothing in these programs does).
bool openForWritingElsewhere(int fd) {
    if (::fcntl(fd, F_SETSIG, SIGURG) != 0) {
        return false;  // no safe way to be told of a writer: take no lease
    }
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

}  // namespace

UniqueFd openForReading(const QString& path, ReadResult& result, int* errorNumber) {
    // The cause is taken as the failing call left it.
    const auto failed = [&](ReadResult why, int cause) {
        result = why;
        if (errorNumber != nullptr) {
            *errorNumber = cause;
        }
        return UniqueFd();
    };
    errno = 0;
    UniqueFd file = openRegularFile(nativePath(path));
    if (!file.isValid()) {
        return failed(ReadResult::CannotOpen, errno);  // 0: not a plain file
    }
    if (openForWritingElsewhere(file.get())) {
        return failed(ReadResult::CannotOpen, EBUSY);
    }
    result = ReadResult::Read;
    return file;
}

ReadResult readWholeFile(const QString& path, QByteArray& bytes, FileTimes* timesBeforeReading,
                         int* errorNumber) {
    const auto failed = [errorNumber](ReadResult result, int cause) {
        if (errorNumber != nullptr) {
            *errorNumber = cause;
        }
        return result;
    };
    ReadResult opened = ReadResult::Read;
    const UniqueFd file = openForReading(path, opened, errorNumber);
    if (!file.isValid()) {
        return opened;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return failed(ReadResult::ReadFailed, errno);
    }
    if (timesBeforeReading != nullptr) {
        *timesBeforeReading = {info.st_atim, info.st_mtim};
    }

    bytes.clear();
    const auto capacity = static_cast<qsizetype>(info.st_size);
    // One byte more than the file's size, so the end is seen without growing.
    bytes.resize(capacity > 0 ? capacity + 1 : 65536);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n =
            ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int cause = errno;
            bytes.clear();
            return failed(ReadResult::ReadFailed, cause);
        }
        if (n == 0) {
            break;
        }
        filled += n;
    }
    bytes.resize(filled);
    return ReadResult::Read;
}

}  // namespace platform
