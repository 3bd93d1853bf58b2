// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/simd_level.h"

#include <cstddef>
#include <cstdint>

namespace kobaru {

// The inner loops of the resampling, the sharpening and the joining of a
// photo's planes decoded apart, built once for each
// SimdLevel (picture_kernels_body.h, compiled by picture_kernels_*.cpp).
// Every build does the same IEEE double operations in the same order, or
// exact integer work, so every level gives the same bytes: nothing is fused
// (-ffp-contract=off) or reassociated.
struct PictureKernels {
    // columns[k] = the sum over the rows r of weights[r] * rows[r][k], for
    // k < length. The rows between the first and the last must have the
    // weight 1: they are summed exactly in integers first. `scratch` holds
    // `length` values.
    void (*sumRowsDown)(const std::uint8_t* const* rows, int rowCount, const double* weights,
                        double* columns, std::uint16_t* scratch, std::size_t length);

    // For every target pixel tx of a row and channel c: the mean
    // m = reciprocal x the sum over b < taps of
    // weights[tx taps + b] x columns[firstColumn[tx] + 3 b + c], stored in
    // means[3 tx + c], and out[3 tx + c] = m rounded to the nearest integer
    // (halves up). Answers whether any mean lay within `bound` of a half,
    // where the rounding must be decided the defined way instead. Each pixel
    // writes one value past its three (`means` and `out` have a spare one at
    // the end); `columns` has 3 taps + 1 readable values past the last
    // footprint's start. The means lie in [0, 256).
    bool (*sumAcross)(int taps, const std::size_t* firstColumn, const double* weights,
                      const double* columns, double reciprocal, int width, double bound,
                      double* means, std::uint8_t* out);

    // One row of the sharpening with the blend weight k = 8, 6, 4, 2 or 1
    // (sharpenRow[0..4]): out[i] for 3 <= i < stride - 3, from the three
    // unsharpened rows around it.
    using SharpenRow = void (*)(const std::uint8_t* up, const std::uint8_t* mid,
                                const std::uint8_t* down, std::uint8_t* out, std::size_t stride);
    SharpenRow sharpenRow[5];

    // RGB pixels as libjpeg makes them from a YCbCr picture: Y from `luma`
    // (one byte a pixel), Cb and Cr from `chroma` (Cb, Cr a pixel,
    // upsampled).
    void (*joinPlanes)(const std::uint8_t* luma, const std::uint8_t* chroma, std::uint8_t* rgb,
                       int width);
};

// The kernels of the active level (activeSimdLevel()), or of `level` where
// the processor runs it (else of the best it runs).
const PictureKernels& pictureKernels();
const PictureKernels& pictureKernels(SimdLevel level);

// The index into sharpenRow for the blend weight k; -1 for a weight without
// a kernel of its own.
int sharpenKernelIndex(std::int64_t k);

namespace kernels {
extern const PictureKernels scalar;
extern const PictureKernels sse2;
extern const PictureKernels avx2;
}  // namespace kernels

}  // namespace kobaru
