// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

// Bytes of memory the system could give this process now without swapping
// (MemAvailable), or the physical memory when that is not known.
std::uint64_t availableMemoryBytes();

}  // namespace platform
