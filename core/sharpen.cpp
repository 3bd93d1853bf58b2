#include "core/sharpen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kobaru {

int sharpenBlendWeight(int sharp)
{
    const int k = 10 - 2 * sharp;
    return k == 0 ? 1 : k;
}

void sharpen(Picture& picture, int sharp)
{
    const int w = picture.width();
    const int h = picture.height();
    if (sharp <= 0 || w < 3 || h < 3) {
        return;
    }
    const int k = sharpenBlendWeight(sharp);
    const int centreWeight = 5 + k;
    const int divisor = k + 1;
    const std::size_t stride = picture.stride();

    // Three rows of the unsharpened picture are enough: the row above the
    // one being written has already been overwritten, so keep it aside.
    std::vector<std::uint8_t> above(picture.row(0), picture.row(0) + stride);
    std::vector<std::uint8_t> current(stride);
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t* row = picture.row(y);
        std::copy_n(row, stride, current.begin());
        const std::uint8_t* up = above.data();
        const std::uint8_t* mid = current.data();
        const std::uint8_t* down = picture.row(y + 1);  // not yet written
        for (std::size_t i = 3; i < stride - 3; ++i) {
            const int v = (centreWeight * mid[i] - up[i] - mid[i - 3] - mid[i + 3] - down[i]) /
                          divisor;
            row[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
        above.swap(current);
    }
}

}  // namespace kobaru
