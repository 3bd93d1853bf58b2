// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/resample_footprint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kobaru {

double resampleCoverage(int index, double lo, double hi) {
    const Extended j = index;
    if (j > lo && j + 1 < hi) {
        return 1.0;
    }
    // A start exactly on the cell's left edge also lands here and gives 1.
    if (j <= lo && j + 1 < hi) {
        return static_cast<double>(1.0L - (static_cast<Extended>(lo) - j));
    }
    // The cell reaches hi or passes it: cell 4 in [2.5, 4.999999] gives 0.999999.
    if (j > lo) {
        return static_cast<double>(static_cast<Extended>(hi) - j);
    }
    // Both edges fall in one cell, as when enlarging.
    return static_cast<double>(static_cast<Extended>(hi) - static_cast<Extended>(lo));
}

AxisFootprints::AxisFootprints(int sourceLength, int targetLength, bool mirrored) {
    const auto n = static_cast<std::size_t>(targetLength);
    first_.resize(n);
    last_.resize(n);
    offset_.resize(n);
    // Rounded to double before the edges are derived from it; keeping it extended could change the
    // weights.
    const double scale = static_cast<double>(static_cast<Extended>(sourceLength) / targetLength);
    for (int t = 0; t < targetLength; ++t) {
        const double lo = static_cast<double>(static_cast<Extended>(t) * scale);
        // Without the epsilon an edge on a whole number would bring in the next cell, and the last
        // target would reach cell sourceLength, past the source. 5 cells to 2 give [0, 2.499999]
        // and [2.5, 4.999999]: cells 0..2 weigh 1, 1, 0.499999 and cells 2..4 weigh 0.5, 1,
        // 0.999999.
        const double hi =
            static_cast<double>(static_cast<Extended>(t + 1) * scale - ResampleEpsilon);
        const int a = static_cast<int>(std::floor(lo));
        const int b = static_cast<int>(std::floor(hi));
        const auto i = static_cast<std::size_t>(t);
        first_[i] = a;
        last_[i] = b;
        offset_[i] = weights_.size();
        for (int cell = a; cell <= b; ++cell) {
            weights_.push_back(resampleCoverage(cell, lo, hi));
        }
        maxCount_ = std::max(maxCount_, b - a + 1);
    }
    if (mirrored) {
        mirror(sourceLength);
    }
}

void AxisFootprints::mirror(int sourceLength) {
    // The weights are kept footprint after footprint: read backwards they
    // are the mirrored footprints, each one's cells reversed, in the
    // mirrored order of targets.
    const std::size_t total = weights_.size();
    for (std::size_t i = 0; i < first_.size(); ++i) {
        // Needs the old first_ and last_, so it precedes their change. For 5 to 2, offsets 0 and 3
        // become 3 and 0, and the reversal below puts them back in ascending order.
        offset_[i] = total - offset_[i] - static_cast<std::size_t>(last_[i] - first_[i] + 1);
        const int first = sourceLength - 1 - last_[i];
        last_[i] = sourceLength - 1 - first_[i];
        first_[i] = first;
    }
    std::reverse(first_.begin(), first_.end());
    std::reverse(last_.begin(), last_.end());
    std::reverse(offset_.begin(), offset_.end());
    std::reverse(weights_.begin(), weights_.end());
}

// A footprint has fewer than sourceLength / targetLength + 2 cells, which bounds the sum of
// weights: 5 to 2 allows 9 and uses 6.
std::uint64_t AxisFootprints::bytesFor(int sourceLength, int targetLength) {
    const auto targets = static_cast<std::uint64_t>(targetLength);
    // Every cell lies in one footprint, apart from the cells two footprints share.
    const std::uint64_t weights = static_cast<std::uint64_t>(sourceLength) + 2 * targets;
    return targets * (2 * sizeof(int) + sizeof(std::size_t)) + weights * sizeof(double);
}

float resampleArea(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    // Multiplied in 64 bits because a product such as 65536 x 65536 overflows int.
    return static_cast<float>(
        static_cast<Extended>(static_cast<std::int64_t>(sourceWidth) * sourceHeight) / targetWidth /
        targetHeight);
}

}  // namespace kobaru
