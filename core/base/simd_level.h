// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace kobaru {

// The instruction sets the picture kernels are built for. Every level gives
// the same bytes; they differ only in speed.
enum class SimdLevel {
    Scalar,  // plain loops, one value at a time
    Sse2,    // 128-bit vectors: every x86-64 processor has them
    Avx2,    // 256-bit vectors, where the processor has them
};

// The best level this processor runs.
SimdLevel supportedSimdLevel();

// The level the kernels use: the best supported one, unless the environment
// variable KOBARU_SIMD (scalar, sse2 or avx2) asks for a lower one. Asking
// for one the processor lacks gives the best it has.
SimdLevel activeSimdLevel();

// "scalar", "sse2", "avx2"; std::nullopt for any other name.
std::optional<SimdLevel> simdLevelNamed(std::string_view name);
const char* simdLevelName(SimdLevel level);

}  // namespace kobaru
