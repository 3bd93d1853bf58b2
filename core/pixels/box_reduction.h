// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace kobaru {

// A picture reduced by a whole factor as its pixels come, in any order: each
// pixel of the reduced picture is the mean of the factor x factor pixels it
// covers (fewer at the right and bottom edges). Pixels are `channels` bytes.
class BoxReduction {
  public:
    // The greatest factor: the sums of 8-bit samples stay within 16 bits.
    static constexpr int kMaxFactor = 16;
    static constexpr std::uint64_t bytesPerReducedPixel(int channels) {
        return 2u * static_cast<std::uint64_t>(channels);
    }

    // Throws std::bad_alloc when the sums do not fit in memory.
    BoxReduction(int width, int height, int factor, int channels);

    int width() const { return reducedWidth_; }
    int height() const { return reducedHeight_; }

    // Adds `count` pixels of row `y`, at x = firstX, firstX + stepX, ...
    void add(int y, const std::uint8_t* pixels, int firstX, int stepX, int count);
    // Row `y` of the reduced picture, once every pixel is added.
    void readRow(int y, std::uint8_t* out) const;

  private:
    int width_;
    int height_;
    int factor_;
    int channels_;
    int reducedWidth_;
    int reducedHeight_;
    std::vector<std::uint16_t> sums_;
};

}  // namespace kobaru
