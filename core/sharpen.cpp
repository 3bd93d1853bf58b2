#include "core/sharpen.h"

#include "core/picture_kernels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kobaru {

std::int64_t sharpenBlendWeight(int sharp) {
    // In 64 bits: a level read from stored settings may be any int.
    const std::int64_t k = 10 - 2 * static_cast<std::int64_t>(sharp);
    return k == 0 ? 1 : k;
}

namespace {

// Any other weight (a level above 5 read from stored settings), in 64 bits:
// k may be as low as 10 - 2^32, and (5 + k) x 255 still fits.
void sharpenRowWithWeight(std::int64_t k, const std::uint8_t* up, const std::uint8_t* mid,
                          const std::uint8_t* down, std::uint8_t* out, std::size_t stride) {
    for (std::size_t i = 3; i < stride - 3; ++i) {
        const std::int64_t v =
            ((5 + k) * mid[i] - up[i] - mid[i - 3] - mid[i + 3] - down[i]) / (k + 1);
        out[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
    }
}

}  // namespace

void sharpen(Picture& picture, int sharp) {
    const int w = picture.width();
    const int h = picture.height();
    if (sharp <= 0 || w < 3 || h < 3) {
        return;
    }
    const std::int64_t k = sharpenBlendWeight(sharp);
    const int kernel = sharpenKernelIndex(k);
    const PictureKernels::SharpenRow fastRow =
        kernel >= 0 ? pictureKernels().sharpenRow[kernel] : nullptr;
    const std::size_t stride = picture.stride();

    // Three rows of the unsharpened picture are enough: the row above the
    // one being written has already been overwritten, so keep it aside.
    std::vector<std::uint8_t> above(picture.row(0), picture.row(0) + stride);
    std::vector<std::uint8_t> current(stride);
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t* row = picture.row(y);
        std::copy_n(row, stride, current.begin());
        // The row below has not been written yet.
        if (fastRow != nullptr) {
            fastRow(above.data(), current.data(), picture.row(y + 1), row, stride);
        } else {
            sharpenRowWithWeight(k, above.data(), current.data(), picture.row(y + 1), row, stride);
        }
        above.swap(current);
    }
}

}  // namespace kobaru
