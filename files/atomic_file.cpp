// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include "files/native_path.h"
#include "files/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>
#include <optional>

namespace platform {
namespace {

// The process's umask, read without changing it (other threads may be
// creating files at the same time).
mode_t currentUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask);
        }
    }
    return 022;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The folder part of a native path ("." for a bare name).
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

std::optional<QByteArray> linkContents(const QByteArray& link) {
    QByteArray buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), buffer.data(), buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (n < buffer.size()) {
            buffer.truncate(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The path at the end of a chain of symbolic links (the path itself when it
// is none), as open() would follow it; a dangling link gives the path it
// points at. Nothing for a loop or a chain longer than the system follows.
std::optional<QByteArray> endOfLinks(QByteArray path) {
    constexpr int kMaxLinks = 40;  // the kernel's limit too
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        const std::optional<QByteArray> target = linkContents(path);
        if (!target || target->isEmpty()) {
            return std::nullopt;
        }
        path = target->startsWith('/') ? *target : folderOf(path) + '/' + *target;
    }
    return std::nullopt;
}

// The permission bits the new file gets, or nothing when the existing target
// must not be replaced: a folder, a pipe or a device, or a file that this
// process could not open for writing (read-only for this user). The test is
// the kernel's own for an open for writing, so root may replace a read-only
// file, as it may write into one.
std::optional<mode_t> modeForReplacing(const QByteArray& target) {
    struct stat existing {};
    if (::lstat(target.constData(), &existing) != 0) {
        return 0666 & ~currentUmask();  // a new file (or a folder that fails later)
    }
    if (!S_ISREG(existing.st_mode) ||
        ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    return existing.st_mode & 07777;
}

}  // namespace

AtomicWriteResult writeFileAtomically(const QString& path, const QByteArray& data,
                                      Durability durability, const std::optional<FileTimes>& times,
                                      int* errorNumber) {
    // The cause is taken as the failing call left it, before any clean-up.
    const auto failed = [errorNumber](AtomicWriteResult result, int cause) {
        if (errorNumber != nullptr) {
            *errorNumber = cause;
        }
        return result;
    };
    const std::optional<QByteArray> target = endOfLinks(nativePath(path));
    if (!target) {
        return failed(AtomicWriteResult::CannotCreate, ELOOP);
    }
    errno = 0;
    const std::optional<mode_t> mode = modeForReplacing(*target);
    if (!mode) {
        return failed(AtomicWriteResult::CannotCreate, errno);  // 0: not a plain file
    }

    TemporaryFile temporary(folderOf(*target));
    if (!temporary.isOpen()) {
        return failed(AtomicWriteResult::CannotCreate, errno);
    }
    const int fd = temporary.fd();
    bool written = writeAll(fd, data.constData(), data.size()) && ::fchmod(fd, *mode) == 0;
    if (written && times) {
        const timespec both[2] = {times->accessed, times->modified};
        written = ::futimens(fd, both) == 0;
    }
    if (written && durability == Durability::Synced) {
        written = ::fsync(fd) == 0;
    }
    int cause = written ? 0 : errno;
    if (!temporary.close() && written) {
        cause = errno;
        written = false;
    }
    if (!written) {
        return failed(AtomicWriteResult::WriteFailed, cause);
    }
    if (!temporary.renameTo(*target)) {
        return failed(AtomicWriteResult::CannotCreate, errno);
    }
    return AtomicWriteResult::Written;
}

}  // namespace platform
