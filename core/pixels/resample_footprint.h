// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/extended_precision.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kobaru {

// 10^-6 cut to a 64-bit significand: 9671406556917033397 x 2^-83, a hair
// below 10^-6 (the decimal literal would round up).
inline constexpr Extended ResampleEpsilon = 9671406556917033397.0L * 0x1p-83L;

// The part of the cell [index, index + 1] inside [lo, hi], by the first case
// that applies (whole; cut at the start; cut at the end; cut at both),
// computed in extended precision and stored as a double.
double resampleCoverage(int index, double lo, double hi);

// Where the footprints of the target pixels of one axis lie on the source:
// for every target index t, the source cells first(t)..last(t) and their
// coverage weights, computed exactly as the resampling defines them
// (extended-precision edges stored as doubles, the edge pulled in by
// ResampleEpsilon).
//
// Mirrored, the footprints are those of the source read backwards, told in
// the source's own order: target t gets the footprint of target
// targetLength - 1 - t of the backwards source, cell c standing for cell
// sourceLength - 1 - c. Only the upper edge is pulled in, so these are not
// the unmirrored footprints: a mirrored picture resampled is the resampled
// picture mirrored only when the footprints are mirrored with it.
class AxisFootprints {
  public:
    AxisFootprints(int sourceLength, int targetLength, bool mirrored = false);

    // The memory the tables of a resampling of `sourceLength` cells to
    // `targetLength` take, at most.
    static std::uint64_t bytesFor(int sourceLength, int targetLength);

    int first(int t) const { return first_[static_cast<std::size_t>(t)]; }
    int last(int t) const { return last_[static_cast<std::size_t>(t)]; }
    int count(int t) const { return last(t) - first(t) + 1; }
    // The weights of cells first(t)..last(t), in that order.
    const double* weights(int t) const {
        return weights_.data() + offset_[static_cast<std::size_t>(t)];
    }
    int maxCount() const { return maxCount_; }

  private:
    void mirror(int sourceLength);

    std::vector<int> first_;
    std::vector<int> last_;
    std::vector<std::size_t> offset_;
    std::vector<double> weights_;
    int maxCount_ = 0;
};

// The area divisor of a resampling: (W x H) / w / h in extended precision,
// stored as a 32-bit float.
float resampleArea(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

}  // namespace kobaru
