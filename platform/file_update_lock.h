#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace platform {

// An exclusive lock between processes for a file that is rewritten by
// replacing it (temporary file + rename). The lock is taken on the file the
// path names at the moment it is granted: a holder that finds the path
// replaced meanwhile lets go and locks the new file, so two updaters never
// both believe they hold it. A missing file is created empty first.
class FileUpdateLock {
  public:
    // Blocks until the lock is granted; nothing when the file cannot be
    // opened or created.
    static std::optional<FileUpdateLock> acquire(const QString& path);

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
