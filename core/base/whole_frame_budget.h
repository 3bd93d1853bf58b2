// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kobaru {

// What a decoder that must hold a whole picture (a WebP frame, an interlaced
// PNG's passes) holds at most when the conversion needs fewer pixels: a frame
// beyond it is decoded reduced by a whole factor, never below the size the
// conversion makes. Within it the decode is the picture at its own size.
inline constexpr std::uint64_t kWholeFrameBudget = std::uint64_t{256} << 20;

// How a decode holds a picture: bytes a pixel at its own size, and a pixel
// of the picture reduced.
struct HeldPixelBytes {
    std::uint64_t whole = 0;
    std::uint64_t reduced = 0;
};

// The least whole factor that brings a `width` x `height` picture within
// `budget` bytes, but no greater than keeps both sides at least
// `leastWidth` x `leastHeight` (the sides divided by the factor round up) nor
// than `maxFactor`. 1: decode at the picture's own size.
int wholeFrameReduction(int width, int height, int leastWidth, int leastHeight,
                        HeldPixelBytes bytesPerPixel, std::uint64_t budget,
                        int maxFactor);

// A side divided by a reduction factor, rounded up.
inline int reducedSide(int side, int factor) {
    return (side + factor - 1) / factor;
}

}  // namespace kobaru
