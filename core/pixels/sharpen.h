// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"
#include "core/base/row_sink.h"
#include "core/base/simd_level.h"

#include <cstdint>
#include <vector>

namespace kobaru {

// Sharpens a 24-bit picture in place at level `sharp` (1-5; 0 does nothing):
// the five-point kernel 5C - U - L - R - D averaged with k copies of the
// centre, k = 10 - 2 x sharp (1 at level 5), in integers truncating toward
// zero and clamped to 0-255. Every neighbour is read from the unsharpened
// picture; the outermost rows and columns keep their values. The kernels of
// `level` do it (every level gives the same bytes).
void sharpen(Picture& picture, int sharp, SimdLevel level = activeSimdLevel());

// The same as a stage of a row pipeline: the rows of a width x height
// picture go in, the sharpened rows go on to `next`, each as soon as the row
// below it has come (the last at finish()). Only three rows are held.
class SharpeningRows : public RowSink {
  public:
    SharpeningRows(int width, int height, int sharp, RowSink& next,
                   SimdLevel level = activeSimdLevel());
    void takeRow(const std::uint8_t* row) override;
    void finish() override;

  private:
    std::uint8_t* held(int y) { return rows_.data() + stride_ * static_cast<std::size_t>(y % 3); }

    RowSink& next_;
    const SimdLevel level_;
    bool changes_;
    std::int64_t k_;
    std::size_t stride_;
    int received_ = 0;
    std::vector<std::uint8_t> rows_;  // the last three rows, unsharpened
    std::vector<std::uint8_t> out_;
};

// The blend weight of a sharpness level.
std::int64_t sharpenBlendWeight(int sharp);

}  // namespace kobaru
