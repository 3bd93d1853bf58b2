// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pixels/picture_kernels.h"

#include <algorithm>

namespace kobaru {

// Chooses the kernel table for a SIMD level and maps a sharpening weight to its slot in that
// table.
const PictureKernels& pictureKernels(SimdLevel level) {
    // Taking the minimum relies on SimdLevel values rising with capability.
    switch (std::min(level, supportedSimdLevel())) {
        case SimdLevel::Avx2:
            return kernels::avx2;
        case SimdLevel::Sse2:
            return kernels::sse2;
        case SimdLevel::Scalar:
            break;
    }
    return kernels::scalar;
}

const PictureKernels& pictureKernels() {
    return pictureKernels(activeSimdLevel());
}

// These indices must follow the order of the sharpenRow initialiser in picture_kernels_body.h.
int sharpenKernelIndex(std::int64_t k) {
    switch (k) {
        case 8:
            return 0;
        case 6:
            return 1;
        case 4:
            return 2;
        case 2:
            return 3;
        case 1:
            return 4;
        default:
            return -1;
    }
}

}  // namespace kobaru
