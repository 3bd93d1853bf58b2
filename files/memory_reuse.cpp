// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_reuse.h"

#include <malloc.h>

namespace platform {

void keepFreedMemoryForReuse() {
    // The largest threshold the allocator accepts: a photo's rows, its file
    // and the decoder's coefficient buffers all fall below it.
    constexpr int kLargestHeapBlock = 32 << 20;
    // Freed memory stays with the process up to this much; it is reused by
    // the next photo, and the batch's peak is what it would be anyway.
    constexpr int kKeptFreeMemory = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

}  // namespace platform
