// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The temporary files of atomic replacement (atomic_file.h) are named
// ".kobaru-XXXXXX" in the target's folder: short, so that every legal name
// can be written, and recognisable, so that none outlives its program.
namespace platform {

// A temporary file made in `folder` (a native path) for writing: its path
// and open descriptor, locked (flock) for as long as it is open, so that a
// later run knows it is in use. The path is removed if the program is ended
// by a catchable signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT, ...) while it is
// registered. Before its first file in a folder, the process removes the
// leftovers of runs that ended without a chance to clean up (SIGKILL, a
// power cut): files of this naming no process holds locked.
class TemporaryFile {
  public:
    explicit TemporaryFile(const QByteArray& folder);
    ~TemporaryFile();  // removes the file unless it was renamed
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const QByteArray& path() const { return path_; }

    // Closes the descriptor (its error for the caller) but keeps the lock
    // until the file is renamed or removed.
    bool close();
    // Renames the file over `target`; it is then no longer this object's.
    bool renameTo(const QByteArray& target);

  private:
    QByteArray path_;
    int fd_ = -1;
    int lockFd_ = -1;
    int slot_ = -1;
};

// Removes the temporary files being written now. Async-signal-safe: for a
// signal handler of the program's own that ends it.
void removeTemporaryFilesInWork() noexcept;

// Removes, in `folder`, the temporary files of this naming that no process
// holds and that are older than a few seconds; answers how many.
int removeLeftoverTemporaryFiles(const QByteArray& folder);

}  // namespace platform
