// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

namespace platform {
namespace {

constexpr char kPrefix[] = ".kobaru-";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kNameLength = kPrefixLength + 6;  // mkstemp's XXXXXX

// A file younger than this may be between its creation and its lock.
constexpr time_t kLeftoverAge = 10;

// The temporary files being written, for the signal handler: fixed registeredFiles,
// so that registering takes no lock and the handler reads only what is
// complete.
enum SlotState : int { Free, Filling, Registered };
struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
std::array<Slot, 64> registeredFiles;

constexpr std::array kCleanedSignals = {SIGTERM, SIGINT,  SIGHUP,  SIGQUIT,  SIGPIPE, SIGUSR1,
                                        SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM};

// Only async-signal-safe calls: remove the files, then end as the signal
// would have.
void onTerminatingSignal(int signal) {
    removeTemporaryFilesInWork();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// Once per process; a signal the program handles itself is left to it (the
// command line's Ctrl+C during a run stops the conversions in work, but
// never a write under way; its handler removes the files in work itself
// when it ends the program).
void installSignalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kCleanedSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0) {
                continue;
            }
            struct sigaction action {};
            action.sa_handler = onTerminatingSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

int registerPath(const QByteArray& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (std::size_t i = 0; i < registeredFiles.size(); ++i) {
        int expected = Free;
        if (registeredFiles[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(registeredFiles[i].path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
            registeredFiles[i].state.store(Registered);
            return static_cast<int>(i);
        }
    }
    return -1;  // more writes at once than registeredFiles: this one is not cleaned on a signal
}

void unregisterPath(int slot) {
    if (slot >= 0) {
        registeredFiles[static_cast<std::size_t>(slot)].state.store(Free);
    }
}

// Each folder once per process: its leftovers are removed before the first
// file is written there.
void sweepOnce(const QByteArray& folder) {
    static std::mutex mutex;
    static std::set<QByteArray> swept;
    const std::lock_guard lock(mutex);
    if (swept.insert(folder).second) {
        removeLeftoverTemporaryFiles(folder);
    }
}

bool isTemporaryName(const char* name) {
    return std::strlen(name) == kNameLength && std::strncmp(name, kPrefix, kPrefixLength) == 0;
}

}  // namespace

void removeTemporaryFilesInWork() noexcept {
    for (Slot& slot : registeredFiles) {
        if (slot.state.load() == Registered) {
            ::unlink(slot.path);
        }
    }
}

TemporaryFile::TemporaryFile(const QByteArray& folder) {
    installSignalHandlers();
    sweepOnce(folder);
    path_ = QByteArray(folder).append('/').append(kPrefix).append("XXXXXX");
    // A signal between the file's making and its registration would leave
    // it behind: the cleaned signals wait until it is registered.
    sigset_t cleaned;
    sigset_t previous;
    sigemptyset(&cleaned);
    for (const int signal : kCleanedSignals) {
        sigaddset(&cleaned, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &cleaned, &previous);
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    const int cause = errno;
    if (fd_ >= 0) {
        slot_ = registerPath(path_);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = cause;
    if (fd_ < 0) {
        return;
    }
    ::flock(fd_, LOCK_EX);
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0 || lockFd_ >= 0) {
        ::unlink(path_.constData());
    }
    unregisterPath(slot_);
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

bool TemporaryFile::close() {
    // A second descriptor of the same open file keeps the lock.
    lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
}

bool TemporaryFile::renameTo(const QByteArray& target) {
    if (::rename(path_.constData(), target.constData()) != 0) {
        return false;
    }
    unregisterPath(std::exchange(slot_, -1));
    if (lockFd_ >= 0) {
        ::close(std::exchange(lockFd_, -1));
    }
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    return true;
}

int removeLeftoverTemporaryFiles(const QByteArray& folder) {
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return 0;
    }
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) {
            continue;
        }
        const int fd = ::openat(folderFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        // Held by nobody, a plain file, and old enough to have been locked
        // by its writer had it still been running.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime >= kLeftoverAge && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(folderFd, entry->d_name, 0) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace platform
