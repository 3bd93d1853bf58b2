// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Samples with alpha composited over a white background, and deeper samples
// brought to 8 bits, each rounded to the nearest value: what every reader of
// a format with alpha or deep samples gives its rows.

#include <algorithm>
#include <cstdint>

namespace kobaru {

// A sample of 0..max (2^bits - 1) to 8 bits: v * 255 / max to the nearest.
// (Exact for every depth: 1-bit samples become 0 or 255, 4-bit ones 17 v.)
inline std::uint8_t sampleTo8(std::uint64_t v, std::uint64_t max) {
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

inline std::uint8_t sample16To8(std::uint64_t v) {
    return sampleTo8(v, 65535);
}

// A sample `c` of alpha `a` over white, both of 0..max, at that depth. A
// premultiplied (associated) sample already holds a * c / max.
inline std::uint64_t overWhite(std::uint64_t c, std::uint64_t a, std::uint64_t max,
                               bool premultiplied = false) {
    a = std::min(a, max);
    if (premultiplied) {
        return std::min(max, c + (max - a));
    }
    return (a * c + (max - a) * max + max / 2) / max;
}

// An 8-bit sample `c` of alpha `a` over white.
inline std::uint8_t overWhite8(unsigned c, unsigned a) {
    return static_cast<std::uint8_t>(overWhite(c, a, 255));
}

// A 16-bit sample `c` of alpha `a` over white, composited exactly at 16 bits
// and then brought to 8.
inline std::uint8_t overWhite16(std::uint64_t c, std::uint64_t a) {
    return sample16To8(overWhite(c, a, 65535));
}

}  // namespace kobaru
