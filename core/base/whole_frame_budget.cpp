// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/whole_frame_budget.h"

namespace kobaru {

// Tries factors upward from 1 and stops at the first that fits the budget, or earlier at a limit.
int wholeFrameReduction(int width, int height, int leastWidth, int leastHeight,
                        HeldPixelBytes bytesPerPixel, std::uint64_t budget,
                        int maxFactor) {
    const auto bytes = [&](int factor) {
        return static_cast<std::uint64_t>(reducedSide(width, factor)) *
               static_cast<std::uint64_t>(reducedSide(height, factor)) *
               (factor == 1 ? bytesPerPixel.whole : bytesPerPixel.reduced);
    };
    const auto keepsLeast = [&](int factor) {
        return reducedSide(width, factor) >= leastWidth &&
               reducedSide(height, factor) >= leastHeight;
    };
    int factor = 1;
    // The next factor is tested before stepping to it, so when a limit ends the loop the result
    // may still exceed the budget.
    while (bytes(factor) > budget && factor < maxFactor && keepsLeast(factor + 1)) {
        ++factor;
    }
    return factor;
}

}  // namespace kobaru
