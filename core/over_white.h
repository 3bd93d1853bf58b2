// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Samples with alpha composited over a white background, and 16-bit samples
// brought to 8 bits, each rounded to the nearest value: what every reader of
// a format with alpha or deep samples gives its rows.

#include <cstdint>

namespace kobaru {

// A 16-bit sample to 8 bits: v * 255 / 65535 to the nearest.
inline std::uint8_t sample16To8(std::uint64_t v) {
    return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
}

// An 8-bit sample `c` of alpha `a` over white.
inline std::uint8_t overWhite8(unsigned c, unsigned a) {
    return static_cast<std::uint8_t>((a * c + (255 - a) * 255 + 127) / 255);
}

// A 16-bit sample `c` of alpha `a` over white, composited exactly at 16 bits
// and then brought to 8.
inline std::uint8_t overWhite16(std::uint64_t c, std::uint64_t a) {
    return sample16To8((a * c + (65535 - a) * 65535 + 32767) / 65535);
}

}  // namespace kobaru
