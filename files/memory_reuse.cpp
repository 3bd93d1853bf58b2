// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_reuse.h"

#include <QFile>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// The largest threshold the allocator accepts: a photo's rows, its file and
// the decoder's coefficient buffers all fall below it.
constexpr int kLargestHeapBlock = 32 << 20;
// Freed memory stays with the process up to this much; it is reused by the
// next photo, and the batch's peak is what it would be anyway.
constexpr int kKeptFreeMemory = 1 << 30;
// How much of the heap is laid out at once for huge pages: address space
// only, until a photo touches it.
constexpr std::size_t kHugePageHeapBlock = std::size_t{31} << 20;
constexpr int kHugePageHeapBlocks = 8;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Where the system counts every byte asked for against a hard limit, address
// space taken ahead would be memory denied to the photos later.
bool systemCommitsStrictly() {
    QFile policy(QStringLiteral("/proc/sys/vm/overcommit_memory"));
    return policy.open(QIODevice::ReadOnly) && policy.readAll().trimmed() == "2";
}

}  // namespace

void keepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    // One heap for every thread, so that a worker's and a helper's decoders
    // use the huge pages too (their allocations are few and large: the lock
    // is never contended enough to matter).
    mallopt(M_ARENA_MAX, 1);
    backHeapWithHugePages();
}

// Decoding a large photo touches tens of megabytes of fresh memory (a
// progressive file's coefficients, the file itself), and the system's first
// touch of each 4 KB page costs more than the decoder's reading of it: a
// third of a light progressive decode. Marked for 2 MB pages, the same
// memory costs one fault in 512. The mark holds for the address range it is
// given, so the heap is grown first (and freed at once: it stays the heap's,
// kept by the trim threshold) and then marked. Where the system gives no
// huge pages, nothing changes.
void backHeapWithHugePages() {
    if (systemCommitsStrictly()) {
        return;
    }
    std::array<void*, kHugePageHeapBlocks> blocks{};
    for (void*& block : blocks) {
        block = std::malloc(kHugePageHeapBlock);
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(blocks.front());
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Blocks the heap could not hold in one piece (a mapping in the way, or
    // no memory) leave the heap unmarked.
    bool contiguous = begin != 0 && end != static_cast<std::uintptr_t>(-1);
    for (void* block : blocks) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        contiguous = contiguous && at >= begin && at + kHugePageHeapBlock <= end;
    }
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    if (contiguous && end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        std::free(*block);
    }
}

}  // namespace platform
