/*
 * Replaces a file's content by writing a temporary file beside it and renaming that over the
 * target, so a reader finds either the old content or the new. A failure before the rename leaves
 * the target untouched, and the temporary file is unlinked.
 */
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>

namespace platform {
namespace {

// The process's umask, read without changing it (other threads may be
// creating files at the same time).
mode_t currentUmask() {
    // The Umask line is octal, hence %o; if it cannot be read, 022 is assumed.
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

// write may take only part of the data, so the loop goes on from where it stopped.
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

// Renaming onto a symbolic link would replace the link itself, so the file it points to is written
// instead.
QString resolvedTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty()) {
            return target;
        }
    }
    return path;
}

}  // namespace

AtomicWriteResult writeFileAtomically(const QString& path, const QByteArray& data,
                                      Durability durability) {
    const QString target = resolvedTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QFileInfo info(target);
    if (info.isDir()) {
        return AtomicWriteResult::CannotCreate;
    }

    // A new file gets 0666 less the umask, 0644 for 022; an existing one keeps its permission
    // bits.
    mode_t mode = 0666 & ~currentUmask();
    struct stat existing {};
    if (::stat(targetName.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    }

    // The same folder is used because rename cannot cross file systems.
    QByteArray tempName =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) +
        ".kobaru-XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        return AtomicWriteResult::CannotCreate;
    }
    // mkstemp creates the file as 0600, so the mode is set explicitly.
    bool written = writeAll(fd, data.constData(), data.size()) && ::fchmod(fd, mode) == 0;
    if (written && durability == Durability::Synced) {
        written = ::fsync(fd) == 0;
    }
    // close can report a delayed write error, so its result counts too.
    if (::close(fd) != 0) {
        written = false;
    }
    if (!written) {
        ::unlink(tempName.constData());
        return AtomicWriteResult::WriteFailed;
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        ::unlink(tempName.constData());
        return AtomicWriteResult::CannotCreate;
    }
    return AtomicWriteResult::Written;
}

}  // namespace platform
