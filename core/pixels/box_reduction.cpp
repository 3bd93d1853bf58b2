// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/box_reduction.h"

#include "core/base/whole_frame_budget.h"

#include <algorithm>
#include <stdexcept>

namespace kobaru {

// Keeps one 16-bit sum per channel for each reduced pixel and divides only on readout. Rows and
// pixels may come in any order, since add only accumulates into sums_. readRow divides by the area
// a cell covers, not by a tally of pixels received, so each source pixel must be added exactly
// once before it.
BoxReduction::BoxReduction(int width, int height, int factor, int channels)
    : width_(width),
      height_(height),
      factor_(factor),
      channels_(channels),
      reducedWidth_(reducedSide(width, factor)),
      reducedHeight_(reducedSide(height, factor)) {
    // At factor 16 a full cell sums to at most 16 x 16 x 255 = 65280, which still fits in 16 bits.
    if (factor < 1 || factor > kMaxFactor) {
        throw std::invalid_argument("reduction factor out of range");
    }
    sums_.assign(static_cast<std::size_t>(reducedWidth_) * static_cast<std::size_t>(reducedHeight_) *
                     static_cast<std::size_t>(channels_),
                 0);
}

void BoxReduction::add(int y, const std::uint8_t* pixels, int firstX, int stepX, int count) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::uint16_t* const row = sums_.data() + static_cast<std::size_t>(y / factor_) *
                                                  static_cast<std::size_t>(reducedWidth_) * channels;
    for (int i = 0, x = firstX; i < count; ++i, x += stepX, pixels += channels) {
        std::uint16_t* const cell = row + static_cast<std::size_t>(x / factor_) * channels;
        for (std::size_t c = 0; c < channels; ++c) {
            cell[c] = static_cast<std::uint16_t>(cell[c] + pixels[c]);
        }
    }
}

void BoxReduction::readRow(int y, std::uint8_t* out) const {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::uint16_t* sum = sums_.data() + static_cast<std::size_t>(y) *
                                                  static_cast<std::size_t>(reducedWidth_) * channels;
    // Cells at the bottom edge cover fewer rows: with height 10 and factor 4, row 2 has min(4, 10
    // - 8) = 2.
    const unsigned rows = static_cast<unsigned>(std::min(factor_, height_ - y * factor_));
    for (int x = 0; x < reducedWidth_; ++x) {
        const unsigned columns = static_cast<unsigned>(std::min(factor_, width_ - x * factor_));
        const unsigned count = rows * columns;
        // Adding half the count rounds to nearest, halves up: sum 10 over 4 pixels gives 12 / 4 =
        // 3.
        for (std::size_t c = 0; c < channels; ++c, ++sum, ++out) {
            *out = static_cast<std::uint8_t>((*sum + count / 2) / count);
        }
    }
}

}  // namespace kobaru
