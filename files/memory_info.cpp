// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_info.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

// Scans /proc/meminfo for its MemAvailable line and scales the KiB figure to bytes; without the
// file or that line, it multiplies the system's page count by its page size.
std::uint64_t availableMemoryBytes() {
    if (FILE* meminfo = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, meminfo)) {
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(meminfo);
        if (found) {
            return static_cast<std::uint64_t>(kib) * 1024u;
        }
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    // With neither source the answer is the largest value, so a comparison against it finds no
    // shortage.
    return UINT64_MAX;
}

}  // namespace platform
