// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_reuse.h"

#include <QFile>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The flags the system keeps for the mapping that holds `address`, as
// /proc/self/smaps lists them ("hg": marked for huge pages).
QList<QByteArray> mappingFlags(const void* address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return {};
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QByteArray first = line.left(line.indexOf(' '));
        if (first.endsWith(':')) {
            if (inside && first == "VmFlags:") {
                return line.mid(first.size()).simplified().split(' ');
            }
            continue;
        }
        // A mapping's first line: its range, "begin-end" in hexadecimal.
        const QList<QByteArray> range = first.split('-');
        inside = range.size() == 2 && at >= range[0].toULongLong(nullptr, 16) &&
                 at < range[1].toULongLong(nullptr, 16);
    }
    return {};
}

// A sanitizer's allocator replaces the heap, and its own memory is its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapReplaced = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
constexpr bool kHeapReplaced = true;
#else
constexpr bool kHeapReplaced = false;
#endif
#else
constexpr bool kHeapReplaced = false;
#endif

bool systemHasHugePages() {
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]");
}

// A photo's large buffers (its file, a progressive decode's coefficients)
// come from the heap, and the heap is marked for huge pages: that is what
// spares a fault for every 4 KB of them. A buffer left in an unmarked
// mapping (the heap not grown first, or the mark put on a range the heap
// does not cover) costs a third of a light progressive decode again.
TEST(MemoryReuse, APhotosLargeBuffersLieInMemoryMarkedForHugePages) {
    if (!systemHasHugePages()) {
        GTEST_SKIP() << "the system gives no huge pages";
    }
    if (kHeapReplaced) {
        GTEST_SKIP() << "a sanitizer's allocator stands in for the heap";
    }
    keepFreedMemoryForReuse();
    for (const std::size_t megabytes : {4, 18, 30}) {
        void* buffer = std::malloc(megabytes << 20);
        ASSERT_NE(buffer, nullptr);
        std::memset(buffer, 1, megabytes << 20);
        const auto middle = static_cast<const char*>(buffer) + (megabytes << 19);
        EXPECT_TRUE(mappingFlags(middle).contains("hg")) << megabytes << " MB";
        std::free(buffer);
    }
}

}  // namespace
}  // namespace platform
