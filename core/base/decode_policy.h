// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/core_pool.h"
#include "core/base/simd_level.h"

#include <functional>
#include <optional>

namespace kobaru {

// How a decode and the conversion of its rows do their work, apart from
// what they make: the cores its helpers may take, the kernels' level and,
// for tests and benchmarks, where a two-part decode splits and a word when
// it does. What they make never changes with it. The defaults are the
// program's own.
struct DecodePolicy {
    // The cores the decode's helpers may take; nullptr: the process's.
    CorePool* cores = nullptr;
    // The picture kernels' instruction set (capped at what the processor
    // runs).
    SimdLevel simdLevel = activeSimdLevel();
    // The later part of a two-part decode begins at this row, whatever the
    // speeds (the asking thread waits there for the helper); none: the
    // speeds measured choose.
    std::optional<int> splitRow;
    // Told, on the helper, as it begins a later part.
    std::function<void()> laterPartBegun;

    CorePool& pool() const { return cores != nullptr ? *cores : CorePool::processWide(); }
};

}  // namespace kobaru
