#include "platform/file_reader.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// A read lease can only be taken while no process has the file open for
// writing. Where leases are not available (not our file, some file systems)
// the check is skipped.
bool someoneIsWriting(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

}  // namespace

ReadResult readWholeFile(const QString& path, QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return ReadResult::CannotOpen;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return ReadResult::ReadFailed;
    }
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && someoneIsWriting(file.get()))) {
        return ReadResult::CannotOpen;
    }

    bytes.clear();
    qsizetype capacity = S_ISREG(info.st_mode) ? static_cast<qsizetype>(info.st_size) : 0;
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
