// SPDX-License-Identifier: GPL-3.0-or-later
#include "resample_reference.h"

#include "core/pixels/resample_footprint.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kobaru {

// Computes each target pixel as the mean of the source pixels under its footprint, weighted by how
// much of each is covered. Scale factors and footprint edges are computed in Extended and stored
// as double, the area as float. These roundings are part of the result, so changing a type or the
// order of the sums can change output bytes.
Picture resampleReference(const Picture& source, int width, int height) {
    assert(source.format() == PixelFormat::Rgb24);
    assert(source.width() >= 1 && source.height() >= 1 && width >= 1 && height >= 1);
    const int W = source.width();
    const int H = source.height();
    const double sx = static_cast<double>(static_cast<Extended>(W) / width);
    const double sy = static_cast<double>(static_cast<Extended>(H) / height);
    // The footprint's area in source pixels: 4 x 4 down to 2 x 2 gives 16 / 2 / 2 = 4. The product
    // is taken in 64 bits, as W * H may overflow an int.
    const float area = static_cast<float>(static_cast<Extended>(static_cast<std::int64_t>(W) * H) /
                                          width / height);

    Picture target = Picture::rgb(width, height);
    std::vector<const std::uint8_t*> sourceRows(static_cast<std::size_t>(H));
    for (int y = 0; y < H; ++y) {
        sourceRows[static_cast<std::size_t>(y)] = source.row(y);
    }

    for (int ty = 0; ty < height; ++ty) {
        std::uint8_t* out = target.row(ty);
        const double y0 = static_cast<double>(static_cast<Extended>(ty) * sy);
        // The epsilon keeps a footprint that ends on a whole number out of the next pixel. From 4
        // rows to 2, the last one ends just under 4, so iEnd is 3, the last valid row.
        const double y1 = static_cast<double>(static_cast<Extended>(ty + 1) * sy - ResampleEpsilon);
        for (int tx = 0; tx < width; ++tx) {
            const double x0 = static_cast<double>(static_cast<Extended>(tx) * sx);
            const double x1 =
                static_cast<double>(static_cast<Extended>(tx + 1) * sx - ResampleEpsilon);
            double sum[3] = {0.0, 0.0, 0.0};
            const int iEnd = static_cast<int>(std::floor(y1));
            const int jEnd = static_cast<int>(std::floor(x1));
            // From 5 rows to 2, the first footprint runs from 0 to just under 2.5 and visits rows
            // 0, 1 and 2, the last at about half weight.
            for (int i = static_cast<int>(std::floor(y0)); i <= iEnd; ++i) {
                const double wy = resampleCoverage(i, y0, y1);
                const std::uint8_t* row = sourceRows[static_cast<std::size_t>(i)];
                for (int j = static_cast<int>(std::floor(x0)); j <= jEnd; ++j) {
                    const double wx = resampleCoverage(j, x0, x1);
                    for (int c = 0; c < 3; ++c) {
                        const Extended value = row[3 * j + c];
                        // The sum is rounded to double after every source pixel, not just at the
                        // end.
                        sum[c] = static_cast<double>(static_cast<Extended>(sum[c]) +
                                                     static_cast<Extended>(wx) *
                                                         static_cast<Extended>(wy) * value);
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                const Extended mean = static_cast<Extended>(sum[c]) / static_cast<Extended>(area);
                // Rounds by the current rounding mode; in the default one halves go to the even
                // number, so 2.5 gives 2 and 3.5 gives 4.
                out[3 * tx + c] = static_cast<std::uint8_t>(std::nearbyintl(mean));
            }
        }
    }
    return target;
}

}  // namespace kobaru
