// The picture kernels, written once and compiled once for each instruction
// set: picture_kernels_<level>.cpp defines KOBARU_KERNEL_SET (the name of the
// PictureKernels it fills) and KOBARU_KERNEL_VECTORS (whether to use vector
// types), then includes this file, with that level's compiler flags.
//
// Nothing here may call an inline function or template from another header:
// the linker keeps one copy of such a function for the whole program, and
// that copy could be the one built for AVX2. Only this file's own functions
// (internal to each build) and compiler built-ins are used.

#include "core/picture_kernels.h"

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

#if KOBARU_KERNEL_VECTORS

// Four doubles processed as one: the three channels of a pixel and one lane
// that is ignored. Plain IEEE operations lane by lane.
using Double4 = double __attribute__((vector_size(32)));
using Int4 = int __attribute__((vector_size(16)));
using Long4 = long long __attribute__((vector_size(32)));

Double4 load4(const double* p) {
    Double4 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

void sumAcross(int taps, const std::size_t* firstColumn, const double* weights,
               const double* columns, double reciprocal, int width, double* means) {
    for (int tx = 0; tx < width; ++tx) {
        const double* wx = weights + static_cast<std::ptrdiff_t>(tx) * taps;
        const double* column = columns + firstColumn[tx];
        Double4 sum = {0.0, 0.0, 0.0, 0.0};
        for (int b = 0; b < taps; ++b, column += 3) {
            sum += wx[b] * load4(column);
        }
        sum *= reciprocal;
        __builtin_memcpy(means + 3 * static_cast<std::ptrdiff_t>(tx), &sum, sizeof sum);
    }
}

#else

void sumAcross(int taps, const std::size_t* firstColumn, const double* weights,
               const double* columns, double reciprocal, int width, double* means) {
    for (int tx = 0; tx < width; ++tx) {
        const double* wx = weights + static_cast<std::ptrdiff_t>(tx) * taps;
        const double* column = columns + firstColumn[tx];
        double sum[3] = {0.0, 0.0, 0.0};
        for (int b = 0; b < taps; ++b, column += 3) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += wx[b] * column[c];
            }
        }
        double* out = means + 3 * static_cast<std::ptrdiff_t>(tx);
        for (int c = 0; c < 3; ++c) {
            out[c] = sum[c] * reciprocal;
        }
    }
}

#endif

// Far from a half, adding one half and truncating rounds to nearest (the
// means are never negative).
bool roundMeans(const double* means, std::size_t count, double bound, std::uint8_t* out) {
    std::size_t k = 0;
    bool any = false;
#if KOBARU_KERNEL_VECTORS
    Long4 nearAHalf = {0, 0, 0, 0};
    for (; k + 4 <= count; k += 4) {
        const Double4 m = load4(means + k);
        const Double4 distance =
            m - __builtin_convertvector(__builtin_convertvector(m, Int4), Double4) - 0.5;
        nearAHalf |= (distance <= bound) & (distance >= -bound);
        const Int4 rounded = __builtin_convertvector(m + 0.5, Int4);
        for (int i = 0; i < 4; ++i) {
            out[k + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rounded[i]);
        }
    }
    any = (nearAHalf[0] | nearAHalf[1] | nearAHalf[2] | nearAHalf[3]) != 0;
#endif
    for (; k < count; ++k) {
        const double m = means[k];
        const double distance = (m - static_cast<double>(static_cast<int>(m))) - 0.5;
        any = any || (distance <= bound && distance >= -bound);
        out[k] = static_cast<std::uint8_t>(static_cast<int>(m + 0.5));
    }
    return any;
}

// With the blend weight known at compile time the division becomes a
// multiplication and the loop is vectorised.
template <int K>
void sharpenRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                std::uint8_t* out, std::size_t stride) {
    constexpr int centreWeight = 5 + K;
    constexpr int divisor = K + 1;
    for (std::size_t i = 3; i < stride - 3; ++i) {
        const int v = (centreWeight * mid[i] - up[i] - mid[i - 3] - mid[i + 3] - down[i]) / divisor;
        out[i] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

}  // namespace

namespace kernels {
const PictureKernels KOBARU_KERNEL_SET = {
    sumRowsDown,
    sumAcross,
    roundMeans,
    {sharpenRow<8>, sharpenRow<6>, sharpenRow<4>, sharpenRow<2>, sharpenRow<1>},
};
}  // namespace kernels

}  // namespace kobaru
