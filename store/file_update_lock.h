// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace platform {

enum class LockFailure {
    CannotOpen,  // the file could not be opened or created (`errorNumber` says why)
    NotAFile,    // a folder, a pipe or a device lies there
    Busy,        // another process held the lock for the whole wait
};

struct LockRefusal {
    LockFailure failure = LockFailure::CannotOpen;
    int errorNumber = 0;  // CannotOpen: the system's reason
    unsigned fileType = 0;  // NotAFile: the st_mode type bits of what lies there
};

// An exclusive lock between processes for a file that is rewritten by
// replacing it (temporary file + rename). The lock is taken on the file the
// path names at the moment it is granted: a holder that finds the path
// replaced meanwhile lets go and locks the new file, so two updaters never
// both believe they hold it. A missing file is created empty first. What
// lies there is opened without waiting and refused unless it is a plain file,
// so a named pipe in its place never blocks the program.
class FileUpdateLock {
  public:
    // Long enough for another program to finish a synced write on a busy
    // disk; short enough that a program holding the lock for good (stopped
    // in a debugger, say) costs the user a moment, not the program.
    static constexpr std::chrono::milliseconds kPatience{5000};

    // Waits up to `patience` for the lock. Nothing when it is not granted;
    // `refusal` (if given) then says why.
    static std::optional<FileUpdateLock> acquire(const QString& path,
                                                 LockRefusal* refusal = nullptr,
                                                 std::chrono::milliseconds patience = kPatience);

    FileUpdateLock(FileUpdateLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileUpdateLock& operator=(FileUpdateLock&&) = delete;
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;
    ~FileUpdateLock();

  private:
    explicit FileUpdateLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
