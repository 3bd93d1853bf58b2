// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scaling/resample.h"

#include "core/base/extended_precision.h"
#include "core/formats/jpeg_decoder.h"
#include "core/pixels/picture_kernels.h"
#include "core/pixels/picture_turn.h"
#include "core/pixels/resample_footprint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

// The resampling is defined with a rounding after every extended-precision
// step, summed pixel by pixel over each footprint. Done that way it costs a
// dozen x87 operations per source pixel and target pixel. Here the same sum is
// taken apart: every footprint is a rectangle and its weights are a product
// wx * wy, so the source rows of a target row are first summed down each
// column, then across each footprint, in double (picture_kernels.h: built
// for each instruction set, the best chosen when the program runs). The two sums
// differ from the defined one only by rounding, by far less than a bound
// computed per pixel; a mean closer than that bound to a rounding boundary
// (a half) is computed once more the defined way, so every byte is the
// defined one.
//
// A turned picture is resampled the same way in the source's orientation,
// row by row as it is decoded: the footprints are the turned picture's,
// mirrored back where the turn mirrors, and only the few pixels near a half
// follow the turned picture's order. Neither fast sum depends on that order
// beyond the bound.

namespace kobaru {
namespace {

// Error bound of one term of a sum (in units of the largest possible mean,
// 255): the defined sum rounds each partial sum to the extended format and
// then to double, the fast one rounds each operation to double. 2^-43 holds
// both with a wide margin.
constexpr double kErrorPerTerm = 0x1p-43 * 256.0;

// The target pixel (tx, ty) computed the defined way: the resampled
// picture's footprint summed row by row, left to right along each row, each
// term and each partial sum rounded as defined. The resampled picture is the
// source turned by `turn`: its rows may run along the source's columns, and
// either axis backwards. `rows` are the footprint's source rows, first(ty) to
// last(ty); `fx` and `fy` the source's footprints, mirrored as the turn
// mirrors them.
void exactPixel(const std::uint8_t* const* rows, const AxisFootprints& fx, const AxisFootprints& fy,
                int tx, int ty, Turn turn, float area, std::uint8_t* out) {
    struct Axis {
        int count;
        const double* weights;
        bool backwards;
        // The index into the footprint of the k-th cell in the turned order.
        int at(int k) const { return backwards ? count - 1 - k : k; }
    };
    const Axis x{fx.count(tx), fx.weights(tx), turn.reversesX()};
    const Axis y{fy.count(ty), fy.weights(ty), turn.reversesY()};
    const bool swaps = turn.swapsSides();
    const Axis& down = swaps ? x : y;
    const Axis& across = swaps ? y : x;
    double sum[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a < down.count; ++a) {
        const int i = down.at(a);
        for (int b = 0; b < across.count; ++b) {
            const int j = across.at(b);
            const std::uint8_t* pixel =
                swaps ? rows[j] + 3 * static_cast<std::ptrdiff_t>(fx.first(tx) + i)
                      : rows[i] + 3 * static_cast<std::ptrdiff_t>(fx.first(tx) + j);
            for (int c = 0; c < 3; ++c) {
                sum[c] = static_cast<double>(static_cast<Extended>(sum[c]) +
                                             static_cast<Extended>(across.weights[j]) *
                                                 static_cast<Extended>(down.weights[i]) *
                                                 static_cast<Extended>(pixel[c]));
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>(
            std::nearbyintl(static_cast<Extended>(sum[c]) / static_cast<Extended>(area)));
    }
}

// The horizontal footprints padded to one number of taps: taps past a
// footprint's end have weight 0 and read a zero column, so every target
// pixel runs the same short loop. Adding 0 changes no sum.
struct PaddedTaps {
    // At most, for a footprint table of `sourceLength` cells over `width`.
    static std::uint64_t bytesFor(int sourceLength, int width) {
        const std::uint64_t taps = static_cast<std::uint64_t>(sourceLength) / width + 2;
        return static_cast<std::uint64_t>(width) * (taps * sizeof(double) + sizeof(std::size_t));
    }

    PaddedTaps(const AxisFootprints& fx, int width) : taps(fx.maxCount()) {
        firstColumn.resize(static_cast<std::size_t>(width));
        weights.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(taps), 0.0);
        for (int tx = 0; tx < width; ++tx) {
            firstColumn[static_cast<std::size_t>(tx)] = 3 * static_cast<std::size_t>(fx.first(tx));
            std::copy_n(fx.weights(tx), fx.count(tx),
                        weights.begin() + static_cast<std::ptrdiff_t>(tx) * taps);
        }
    }
    int taps;
    std::vector<std::size_t> firstColumn;
    std::vector<double> weights;
};

// Every cell strictly inside a footprint is covered whole: its weight is
// exactly 1, which the row sums rely on.
[[maybe_unused]] bool innerWeightsAreOne(const AxisFootprints& axis, int t) {
    const double* weights = axis.weights(t);
    return std::all_of(weights + 1, weights + std::max(axis.count(t) - 1, 1),
                       [](double w) { return w == 1.0; });
}

bool nearHalf(double mean, double bound) {
    const double distance = (mean - static_cast<double>(static_cast<int>(mean))) - 0.5;
    return distance <= bound && distance >= -bound;
}

// The rows of a picture held whole.
class PictureRows : public ResampleSource {
  public:
    explicit PictureRows(const Picture& picture) : picture_(picture) {}
    const std::uint8_t* row(int y) override { return picture_.row(y); }

  private:
    const Picture& picture_;
};

// The resampling of the source turned by `turn`, made in the source's
// orientation: `width` x `height` target pixels along the source's sides,
// each the one the turned picture's resampling gives at its turned place
// (`area` is that resampling's divisor), the rows given to `sink` top to
// bottom.
void resampleAlongSource(ResampleSource& source, int sourceWidth, int sourceHeight, int width,
                         int height, Turn turn, float area, RowSink& sink, const StopFlag* stop,
                         SimdLevel level) {
    assert(sourceWidth >= 1 && sourceHeight >= 1 && width >= 1 && height >= 1);
    // The tables below grow with the target's sides: refuse what cannot be
    // held before making them.
    checkPictureSize(width, height);
    ensureMemoryFor(AxisFootprints::bytesFor(sourceWidth, width) +
                    AxisFootprints::bytesFor(sourceHeight, height) +
                    PaddedTaps::bytesFor(sourceWidth, width));
    const AxisFootprints fx(sourceWidth, width, turn.reversesX());
    const AxisFootprints fy(sourceHeight, height, turn.reversesY());
    const PaddedTaps taps(fx, width);
    // A product with the reciprocal is within two units in the last place of
    // the quotient: well inside the bound.
    const double reciprocal = 1.0 / static_cast<double>(area);

    const std::size_t rowLength = 3 * static_cast<std::size_t>(sourceWidth);
    ensureMemoryFor(sizeof(double) * (rowLength + 3 * static_cast<std::uint64_t>(width)));
    // Zero columns after the last one, for the padding taps.
    std::vector<double> columns(rowLength + 3 * static_cast<std::size_t>(taps.taps) + 1, 0.0);
    std::vector<double> means(3 * static_cast<std::size_t>(width) + 1);
    std::vector<std::uint8_t> out(3 * static_cast<std::size_t>(width) + 1);
    std::vector<std::uint16_t> scratch(rowLength);
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(fy.maxCount()));
    const PictureKernels& kernels = pictureKernels(level);
    source.prepare(fy.maxCount());
    for (int ty = 0; ty < height; ++ty) {
        throwIfStopped(stop);
        const int count = fy.count(ty);
        for (int a = 0; a < count; ++a) {
            rows[static_cast<std::size_t>(a)] = source.row(fy.first(ty) + a);
        }
        assert(innerWeightsAreOne(fy, ty));
        kernels.sumRowsDown(rows.data(), count, fy.weights(ty), columns.data(), scratch.data(),
                            rowLength);
        const double terms = static_cast<double>(taps.taps) * count + taps.taps + count + 8;
        const double bound = terms * kErrorPerTerm;
        if (kernels.sumAcross(taps.taps, taps.firstColumn.data(), taps.weights.data(),
                              columns.data(), reciprocal, width, bound, means.data(), out.data())) {
            for (int tx = 0; tx < width; ++tx) {
                const double* m = means.data() + 3 * tx;
                if (nearHalf(m[0], bound) || nearHalf(m[1], bound) || nearHalf(m[2], bound)) {
                    exactPixel(rows.data(), fx, fy, tx, ty, turn, area, out.data() + 3 * tx);
                }
            }
        }
        sink.takeRow(out.data());
    }
}

}  // namespace

void resample(ResampleSource& source, int sourceWidth, int sourceHeight, int width, int height,
              RowSink& sink, const StopFlag* stop, SimdLevel level) {
    resampleAlongSource(source, sourceWidth, sourceHeight, width, height, Turn(),
                        resampleArea(sourceWidth, sourceHeight, width, height), sink, stop, level);
}

Picture resampleTurned(ResampleSource& source, int sourceWidth, int sourceHeight, Turn turn,
                       int width, int height, const StopFlag* stop, SimdLevel level) {
    checkPictureSize(width, height);
    // The target's sides along the source's.
    const int alongWidth = turn.turnedWidth(width, height);
    const int alongHeight = turn.turnedHeight(width, height);
    TurnedRowSink turned(alongWidth, alongHeight, turn);
    resampleAlongSource(source, sourceWidth, sourceHeight, alongWidth, alongHeight, turn,
                        resampleArea(turn.turnedWidth(sourceWidth, sourceHeight),
                                     turn.turnedHeight(sourceWidth, sourceHeight), width, height),
                        turned, stop, level);
    return turned.take();
}

Picture resample(const Picture& source, int width, int height, SimdLevel level) {
    assert(source.format() == PixelFormat::Rgb24);
    PictureRows rows(source);
    PictureRowSink target(width, height);
    resample(rows, source.width(), source.height(), width, height, target, nullptr, level);
    return target.take();
}

Picture resampleTurned(const Picture& source, Turn turn, int width, int height, SimdLevel level) {
    assert(source.format() == PixelFormat::Rgb24);
    PictureRows rows(source);
    return resampleTurned(rows, source.width(), source.height(), turn, width, height, nullptr,
                          level);
}

}  // namespace kobaru
