// SPDX-License-Identifier: GPL-3.0-or-later
// The picture kernels, written once and compiled once for each instruction
// set: picture_kernels_<level>.cpp defines KOBARU_KERNEL_SET (the name of the
// PictureKernels it fills) and KOBARU_KERNEL_VECTORS (whether to use vector
// types), then includes this file, with that level's compiler flags.
//
// Nothing here may call an inline function or template from another header:
// the linker keeps one copy of such a function for the whole program, and
// that copy could be the one built for AVX2. Only this file's own functions
// (internal to each build) and compiler built-ins are used.

#include "core/pixels/picture_kernels.h"

#if KOBARU_KERNEL_VECTORS && defined(__SSE2__)
// The intrinsics are always inlined: they leave no copy for the linker to share.
#include <immintrin.h>
#endif

#if !defined(KOBARU_KERNEL_SET) || !defined(KOBARU_KERNEL_VECTORS)
#error "define KOBARU_KERNEL_SET and KOBARU_KERNEL_VECTORS before including this file"
#endif

namespace kobaru {
namespace {

// 257 x 255 = 65535: the most bytes a 16-bit sum holds.
constexpr int kRowsInSixteenBits = 257;

// sums[k] = the sum of rows[r][k] over r < count (1 <= count <= 257), exactly.
void sumBytesDown(const std::uint8_t* const* rows, int count, std::uint16_t* sums,
                  std::size_t length) {
    const std::uint8_t* first = rows[0];
    if (count == 1) {
        for (std::size_t k = 0; k < length; ++k) {
            sums[k] = first[k];
        }
        return;
    }
    const std::uint8_t* second = rows[1];
    for (std::size_t k = 0; k < length; ++k) {
        sums[k] = static_cast<std::uint16_t>(first[k] + second[k]);
    }
    int r = 2;
    for (; r + 1 < count; r += 2) {
        const std::uint8_t* a = rows[r];
        const std::uint8_t* b = rows[r + 1];
        for (std::size_t k = 0; k < length; ++k) {
            sums[k] = static_cast<std::uint16_t>(sums[k] + a[k] + b[k]);
        }
    }
    if (r < count) {
        const std::uint8_t* a = rows[r];
        for (std::size_t k = 0; k < length; ++k) {
            sums[k] = static_cast<std::uint16_t>(sums[k] + a[k]);
        }
    }
}

// Only the first and last rows of a footprint have weights other than 1, so
// the rows between are summed exactly in integers and the doubles see three
// terms a column, whatever the footprint's height.
void sumRowsDown(const std::uint8_t* const* rows, int rowCount, const double* weights,
                 double* columns, std::uint16_t* scratch, std::size_t length) {
    const std::uint8_t* top = rows[0];
    const double w0 = weights[0];
    if (rowCount == 1) {
        for (std::size_t k = 0; k < length; ++k) {
            columns[k] = w0 * static_cast<double>(top[k]);
        }
        return;
    }
    const std::uint8_t* bottom = rows[rowCount - 1];
    const double wn = weights[rowCount - 1];
    const int inner = rowCount - 2;
    if (inner == 0) {
        for (std::size_t k = 0; k < length; ++k) {
            columns[k] = w0 * static_cast<double>(top[k]) + wn * static_cast<double>(bottom[k]);
        }
        return;
    }
    if (inner == 1) {
        const std::uint8_t* middle = rows[1];
        for (std::size_t k = 0; k < length; ++k) {
            columns[k] = (w0 * static_cast<double>(top[k]) + static_cast<double>(middle[k])) +
                         wn * static_cast<double>(bottom[k]);
        }
        return;
    }
    if (inner <= kRowsInSixteenBits) {
        sumBytesDown(rows + 1, inner, scratch, length);
        for (std::size_t k = 0; k < length; ++k) {
            columns[k] = (w0 * static_cast<double>(top[k]) + static_cast<double>(scratch[k])) +
                         wn * static_cast<double>(bottom[k]);
        }
        return;
    }
    // A footprint taller than 259 rows: its inner rows in blocks.
    for (std::size_t k = 0; k < length; ++k) {
        columns[k] = w0 * static_cast<double>(top[k]);
    }
    for (int done = 0; done < inner; done += kRowsInSixteenBits) {
        const int block = inner - done < kRowsInSixteenBits ? inner - done : kRowsInSixteenBits;
        sumBytesDown(rows + 1 + done, block, scratch, length);
        for (std::size_t k = 0; k < length; ++k) {
            columns[k] += static_cast<double>(scratch[k]);
        }
    }
    for (std::size_t k = 0; k < length; ++k) {
        columns[k] += wn * static_cast<double>(bottom[k]);
    }
}

#if KOBARU_KERNEL_VECTORS && defined(__AVX2__)

// Taps > 0: that many, known at compile time (the loop unrolled); 0: `taps`.
// One pixel is one 256-bit vector: its three channels and a fourth lane (the
// next pixel's first channel) that is ignored.
template <int Taps>
bool sumAcrossTaps(int taps, const std::size_t* firstColumn, const double* weights,
                   const double* columns, double reciprocal, int width, double bound, double* means,
                   std::uint8_t* out) {
    const int n = Taps > 0 ? Taps : taps;
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d scale = _mm256_set1_pd(reciprocal);
    const __m256d above = _mm256_set1_pd(bound);
    const __m256d below = _mm256_set1_pd(-bound);
    // The low byte of each of the four 32-bit lanes, packed into the first four.
    const __m128i lowBytes =
        _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    __m256d nearAHalf = _mm256_setzero_pd();
    for (int tx = 0; tx < width; ++tx) {
        const double* wx = weights + static_cast<std::ptrdiff_t>(tx) * n;
        const double* column = columns + firstColumn[tx];
        __m256d sum = _mm256_setzero_pd();
        for (int b = 0; b < n; ++b) {
            sum = _mm256_add_pd(
                sum, _mm256_mul_pd(_mm256_broadcast_sd(wx + b), _mm256_loadu_pd(column + 3 * b)));
        }
        const __m256d m = _mm256_mul_pd(sum, scale);
        _mm256_storeu_pd(means + 3 * static_cast<std::ptrdiff_t>(tx), m);
        const __m256d whole = _mm256_round_pd(m, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d distance = _mm256_sub_pd(_mm256_sub_pd(m, whole), half);
        nearAHalf =
            _mm256_or_pd(nearAHalf, _mm256_and_pd(_mm256_cmp_pd(distance, above, _CMP_LE_OQ),
                                                  _mm256_cmp_pd(distance, below, _CMP_GE_OQ)));
        const __m128i rounded = _mm256_cvttpd_epi32(_mm256_add_pd(m, half));
        const int bytes = _mm_cvtsi128_si32(_mm_shuffle_epi8(rounded, lowBytes));
        __builtin_memcpy(out + 3 * static_cast<std::ptrdiff_t>(tx), &bytes, sizeof bytes);
    }
    // The fourth lane is the next pixel's: not this one's to decide.
    return (_mm256_movemask_pd(nearAHalf) & 0x7) != 0;
}

#elif KOBARU_KERNEL_VECTORS && defined(__SSE2__)

// As above in 128-bit halves: lanes 0-1 and 2-3 of a pixel.
template <int Taps>
bool sumAcrossTaps(int taps, const std::size_t* firstColumn, const double* weights,
                   const double* columns, double reciprocal, int width, double bound, double* means,
                   std::uint8_t* out) {
    const int n = Taps > 0 ? Taps : taps;
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d scale = _mm_set1_pd(reciprocal);
    const __m128d above = _mm_set1_pd(bound);
    const __m128d below = _mm_set1_pd(-bound);
    __m128d nearLow = _mm_setzero_pd();
    __m128d nearHigh = _mm_setzero_pd();
    auto isNearAHalf = [&](__m128d m) {
        const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(m));
        const __m128d distance = _mm_sub_pd(_mm_sub_pd(m, whole), half);
        return _mm_and_pd(_mm_cmple_pd(distance, above), _mm_cmpge_pd(distance, below));
    };
    for (int tx = 0; tx < width; ++tx) {
        const double* wx = weights + static_cast<std::ptrdiff_t>(tx) * n;
        const double* column = columns + firstColumn[tx];
        __m128d low = _mm_setzero_pd();
        __m128d high = _mm_setzero_pd();
        for (int b = 0; b < n; ++b) {
            const __m128d w = _mm_set1_pd(wx[b]);
            low = _mm_add_pd(low, _mm_mul_pd(w, _mm_loadu_pd(column + 3 * b)));
            high = _mm_add_pd(high, _mm_mul_pd(w, _mm_loadu_pd(column + 3 * b + 2)));
        }
        const __m128d mLow = _mm_mul_pd(low, scale);
        const __m128d mHigh = _mm_mul_pd(high, scale);
        double* mean = means + 3 * static_cast<std::ptrdiff_t>(tx);
        _mm_storeu_pd(mean, mLow);
        _mm_storeu_pd(mean + 2, mHigh);
        nearLow = _mm_or_pd(nearLow, isNearAHalf(mLow));
        nearHigh = _mm_or_pd(nearHigh, isNearAHalf(mHigh));
        const __m128i rounded = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_add_pd(mLow, half)),
                                                   _mm_cvttpd_epi32(_mm_add_pd(mHigh, half)));
        const __m128i words = _mm_packs_epi32(rounded, rounded);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        __builtin_memcpy(out + 3 * static_cast<std::ptrdiff_t>(tx), &bytes, sizeof bytes);
    }
    // The fourth lane is the next pixel's: not this one's to decide.
    return ((_mm_movemask_pd(nearLow) & 0x3) | (_mm_movemask_pd(nearHigh) & 0x1)) != 0;
}

#else

template <int Taps>
bool sumAcrossTaps(int taps, const std::size_t* firstColumn, const double* weights,
                   const double* columns, double reciprocal, int width, double bound, double* means,
                   std::uint8_t* out) {
    const int n = Taps > 0 ? Taps : taps;
    bool any = false;
    for (int tx = 0; tx < width; ++tx) {
        const double* wx = weights + static_cast<std::ptrdiff_t>(tx) * n;
        const double* column = columns + firstColumn[tx];
        double sum[3] = {0.0, 0.0, 0.0};
        for (int b = 0; b < n; ++b) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += wx[b] * column[3 * b + c];
            }
        }
        for (int c = 0; c < 3; ++c) {
            const double m = sum[c] * reciprocal;
            const double distance = (m - static_cast<double>(static_cast<int>(m))) - 0.5;
            any = any || (distance <= bound && distance >= -bound);
            means[3 * static_cast<std::ptrdiff_t>(tx) + c] = m;
            out[3 * static_cast<std::ptrdiff_t>(tx) + c] =
                static_cast<std::uint8_t>(static_cast<int>(m + 0.5));
        }
    }
    return any;
}

#endif

// Far from a half, adding one half and truncating rounds to nearest (the
// means are never negative).
bool sumAcross(int taps, const std::size_t* firstColumn, const double* weights,
               const double* columns, double reciprocal, int width, double bound, double* means,
               std::uint8_t* out) {
    switch (taps) {
#define KOBARU_TAPS_CASE(n)                                                                    \
    case n:                                                                                    \
        return sumAcrossTaps<n>(taps, firstColumn, weights, columns, reciprocal, width, bound, \
                                means, out);
        KOBARU_TAPS_CASE(1)
        KOBARU_TAPS_CASE(2)
        KOBARU_TAPS_CASE(3)
        KOBARU_TAPS_CASE(4)
        KOBARU_TAPS_CASE(5)
        KOBARU_TAPS_CASE(6)
#undef KOBARU_TAPS_CASE
        default:
            return sumAcrossTaps<0>(taps, firstColumn, weights, columns, reciprocal, width, bound,
                                    means, out);
    }
}

// With the blend weight known at compile time the division becomes a
// multiplication and the loop is vectorised.
template <int K>
void sharpenRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                std::uint8_t* out, std::size_t stride) {
    // Every value lies in [-4 x 255, 13 x 255]: 16 bits hold the sum, so the
    // vectors take twice the pixels (and SSE2 divides 16-bit lanes by a
    // constant, but not 32-bit ones).
    constexpr short centreWeight = 5 + K;
    constexpr short divisor = K + 1;
    for (std::size_t i = 3; i < stride - 3; ++i) {
        const short sum =
            static_cast<short>(centreWeight * mid[i] - up[i] - mid[i - 3] - mid[i + 3] - down[i]);
        const short v = static_cast<short>(sum / divisor);
        out[i] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

// libjpeg's YCbCr to RGB in 16-bit fixed point, written as the products
// themselves (libjpeg looks them up in tables of the same values) so that
// the loop is vectorised: FIX(1.40200) = 91881, FIX(0.34414) = 22554,
// FIX(0.71414) = 46802, FIX(1.77200) = 116130, each product rounded by
// adding a half before the shift.
void joinPlanes(const std::uint8_t* __restrict luma, const std::uint8_t* __restrict chroma,
                std::uint8_t* __restrict rgb, int width) {
    constexpr int kHalf = 1 << 15;
    for (int x = 0; x < width; ++x) {
        const int y = luma[x];
        const int cb = chroma[2 * x] - 128;
        const int cr = chroma[2 * x + 1] - 128;
        const int r = y + ((91881 * cr + kHalf) >> 16);
        const int g = y + ((-22554 * cb + kHalf - 46802 * cr) >> 16);
        const int b = y + ((116130 * cb + kHalf) >> 16);
        rgb[3 * x] = static_cast<std::uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
        rgb[3 * x + 1] = static_cast<std::uint8_t>(g < 0 ? 0 : (g > 255 ? 255 : g));
        rgb[3 * x + 2] = static_cast<std::uint8_t>(b < 0 ? 0 : (b > 255 ? 255 : b));
    }
}

}  // namespace

namespace kernels {
const PictureKernels KOBARU_KERNEL_SET = {
    sumRowsDown,
    sumAcross,
    {sharpenRow<8>, sharpenRow<6>, sharpenRow<4>, sharpenRow<2>, sharpenRow<1>},
    joinPlanes,
};
}  // namespace kernels

}  // namespace kobaru
