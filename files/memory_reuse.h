// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Lets freed memory of up to tens of megabytes go back to the allocator's
// free lists instead of the system, so the next photo of a batch reuses the
// pages the last one touched. By default such blocks are mapped afresh for
// every photo and the system zeroes each page again on first touch: for a
// batch of large photos that costs more time than the resampling. Also backs
// the heap with huge pages (backHeapWithHugePages). Call once, at the start
// of a program that converts many pictures, before it starts a thread.
void keepFreedMemoryForReuse();

// Marks the first quarter gigabyte of the heap for the system's huge pages,
// where it has them, so that first touching a photo's memory costs a fault a
// 2 MB page instead of one a 4 KB page.
void backHeapWithHugePages();

}  // namespace platform
