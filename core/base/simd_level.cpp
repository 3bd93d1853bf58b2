// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/simd_level.h"

#include <algorithm>
#include <cstdlib>

namespace kobaru {
namespace {

// Chooses the level by taking the one named in the environment and lowering it to what the
// processor supports. std::min compares enumerators, so SimdLevel must stay declared from lowest
// to highest.
SimdLevel capped(SimdLevel level) {
    return std::min(level, supportedSimdLevel());
}

SimdLevel levelFromEnvironment() {
    const char* name = std::getenv("KOBARU_SIMD");
    const std::optional<SimdLevel> asked = name != nullptr ? simdLevelNamed(name) : std::nullopt;
    // An unset or unknown name counts as asking for the top level, which the cap turns into the
    // best supported one.
    return capped(asked.value_or(SimdLevel::Avx2));
}

}  // namespace

SimdLevel supportedSimdLevel() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const SimdLevel level =
        __builtin_cpu_supports("avx2") ? SimdLevel::Avx2 : SimdLevel::Sse2;
    return level;
#else
    return SimdLevel::Scalar;
#endif
}

SimdLevel activeSimdLevel() {
    // Worked out on the first call and then kept, so later changes to the variable have no effect.
    static const SimdLevel fromEnvironment = levelFromEnvironment();
    return fromEnvironment;
}

std::optional<SimdLevel> simdLevelNamed(std::string_view name) {
    for (SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2}) {
        // The match is exact: "AVX2" is not recognised.
        if (name == simdLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

const char* simdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Scalar:
            return "scalar";
        case SimdLevel::Sse2:
            return "sse2";
        case SimdLevel::Avx2:
            return "avx2";
    }
    return "scalar";
}

}  // namespace kobaru
