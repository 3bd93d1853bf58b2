// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/simd_level.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobaru::testing {

// The kernel levels this processor can run, so that each test of the
// kernels' results runs on every build of them. A level the processor lacks
// cannot be run here and is reported, not passed silently.
inline std::vector<SimdLevel> runnableSimdLevels() {
    std::vector<SimdLevel> levels;
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2}) {
        if (level <= supportedSimdLevel()) {
            levels.push_back(level);
        } else {
            std::cout << "[ NOTE     ] this processor cannot run the " << simdLevelName(level)
                      << " kernels\n";
        }
    }
    return levels;
}

}  // namespace kobaru::testing
