/*
 * Serialises processes that update the same file: acquire() repeats open, flock and an identity
 * check until the locked descriptor and the path agree, and the object then owns that descriptor
 * until it is destroyed.
 */
#include "platform/file_update_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

std::optional<FileUpdateLock> FileUpdateLock::acquire(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            return std::nullopt;
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held {};
        struct stat named {};
        if (locked != 0 || ::fstat(fd, &held) != 0) {
            ::close(fd);
            return std::nullopt;
        }
        // Device and inode together identify a file. A failed stat counts as a mismatch, so a file
        // removed meanwhile is created again on the next pass.
        if (::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            return FileUpdateLock(fd);
        }
        ::close(fd);  // replaced or moved while we waited: lock the file there now
    }
}

FileUpdateLock::~FileUpdateLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
