// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_reader.h"

#include "platform/native_path.h"
#include "platform/read_lease.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {
namespace {

// Opens a plain file for reading, or nothing. A named pipe or a device
// (a FIFO called "x.jpg", say) is refused without waiting for a writer or
// touching the device: it is tested before opening, and the open itself does
// not block, in case the name was swapped for a pipe in between.
UniqueFd openRegularFile(const QByteArray& name) {
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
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

// Where leases are not available (not our file, some file systems) the check
// is skipped.
bool someoneIsWriting(int fd) {
    return ReadLease(fd).state() == ReadLease::State::Refused;
}

}  // namespace

ReadResult readWholeFile(const QString& path, QByteArray& bytes, FileTimes* timesBeforeReading) {
    const UniqueFd file = openRegularFile(nativePath(path));
    if (!file.isValid() || someoneIsWriting(file.get())) {
        return ReadResult::CannotOpen;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return ReadResult::ReadFailed;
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
            bytes.clear();
            return ReadResult::ReadFailed;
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
