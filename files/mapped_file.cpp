// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/mapped_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace platform {
namespace {

// The mappings in use, for the SIGBUS handler: a fixed table, read and
// written without locks, since the handler may run at any moment on any
// thread. More mappings at once than slots are read whole instead.
constexpr int kSlots = 256;
std::array<std::atomic<std::uintptr_t>, kSlots> slotBegin{};
std::array<std::atomic<std::uintptr_t>, kSlots> slotEnd{};
std::array<std::atomic<bool>, kSlots> slotLost{};
std::uintptr_t pageSize = 4096;
struct sigaction previousBusAction {};

// A page of a mapped file that no longer has data behind it (the file was
// shortened) is replaced by a page of zeros, and the mapping marked: the
// read goes on, and the caller learns that the file changed. A fault
// anywhere else is handed to whoever handled SIGBUS before.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (int i = 0; i < kSlots; ++i) {
        const std::uintptr_t begin = slotBegin[i].load(std::memory_order_acquire);
        const std::uintptr_t end = slotEnd[i].load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < end) {
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                       0) != MAP_FAILED) {
                slotLost[i].store(true, std::memory_order_release);
                return;
            }
        }
    }
    if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 &&
        previousBusAction.sa_sigaction != nullptr) {
        previousBusAction.sa_sigaction(signal, info, context);
    } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
    } else {
        // The fault comes again on return, and ends the process as it would have.
        ::signal(SIGBUS, SIG_DFL);
    }
}

void installBusHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        pageSize = page > 0 ? static_cast<std::uintptr_t>(page) : 4096;
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
}

int takeSlot(const void* data, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t free = 0;
        if (slotBegin[i].compare_exchange_strong(free, begin, std::memory_order_acq_rel)) {
            slotLost[i].store(false, std::memory_order_relaxed);
            slotEnd[i].store(begin + size, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void releaseSlot(int slot) {
    slotEnd[slot].store(0, std::memory_order_release);
    slotBegin[slot].store(0, std::memory_order_release);
}

// The rest of `fd` read into memory, for a file that cannot be mapped.
bool readRest(int fd, QByteArray& bytes, std::size_t expected) {
    bytes.resize(static_cast<qsizetype>(expected) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n =
            ::read(fd, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        filled += n;
    }
    bytes.resize(filled);
    return true;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::open(const QString& path, ReadResult& result,
                                             FileTimes* timesBeforeReading, int* errorNumber) {
    UniqueFd file = openForReading(path, result, errorNumber);
    if (!file.isValid()) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        result = ReadResult::ReadFailed;
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        return nullptr;
    }
    if (timesBeforeReading != nullptr) {
        *timesBeforeReading = {info.st_atim, info.st_mtim};
    }
    installBusHandler();
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    void* data = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0) : nullptr;
    int slot = -1;
    if (data != nullptr && data != MAP_FAILED) {
        slot = takeSlot(data, size);
        if (slot < 0) {
            ::munmap(data, size);  // too many at once to be kept safe
        }
    }
    std::unique_ptr<MappedFile> mapped(new MappedFile(
        std::move(file), slot >= 0 ? data : nullptr, slot >= 0 ? size : 0,
        static_cast<long long>(info.st_size), info.st_mtim));
    mapped->slot_ = slot;
    if (slot < 0 && size > 0 && !readRest(mapped->file_.get(), mapped->read_, size)) {
        result = ReadResult::ReadFailed;
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        return nullptr;
    }
    result = ReadResult::Read;
    return mapped;
}

MappedFile::MappedFile(UniqueFd file, void* data, std::size_t size, long long sizeAtOpen,
                       const struct timespec& modifiedAtOpen)
    : file_(std::move(file)),
      data_(data),
      size_(size),
      sizeAtOpen_(sizeAtOpen),
      modifiedAtOpen_(modifiedAtOpen) {}

MappedFile::~MappedFile() {
    if (slot_ >= 0) {
        releaseSlot(slot_);
    }
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
}

QByteArray MappedFile::bytes() const {
    if (data_ == nullptr) {
        return read_;
    }
    return QByteArray::fromRawData(static_cast<const char*>(data_),
                                   static_cast<qsizetype>(size_));
}

bool MappedFile::changedSinceOpened() const {
    if (slot_ >= 0 && slotLost[slot_].load(std::memory_order_acquire)) {
        return true;
    }
    struct stat info {};
    if (::fstat(file_.get(), &info) != 0) {
        return true;
    }
    return static_cast<long long>(info.st_size) != sizeAtOpen_ ||
           !sameTime(info.st_mtim, modifiedAtOpen_);
}

}  // namespace platform
