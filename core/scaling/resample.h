// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"
#include "core/pixels/picture_turn.h"
#include "core/base/row_sink.h"
#include "core/base/simd_level.h"
#include "core/base/stop_flag.h"

#include <cstdint>

namespace kobaru {

// Hands the rows of a 24-bit source to the resampling. Rows are asked for
// footprint by footprint, top to bottom: every row of one target row's
// footprint is asked for before that target row is computed, and the first
// rows of the footprints never go back up. A row given must stay valid while
// it can still belong to the current footprint.
class ResampleSource {
  public:
    virtual ~ResampleSource() = default;
    // Called once before the first row: a footprint spans at most
    // `rowsAtOnce` rows.
    virtual void prepare(int rowsAtOnce) { (void)rowsAtOnce; }
    virtual const std::uint8_t* row(int y) = 0;
};

// The box-filter resampling of a 24-bit picture; byte for byte the result of
// resampleReference, computed faster, with the kernels of `level` (every
// level gives the same bytes).
Picture resample(const Picture& source, int width, int height,
                 SimdLevel level = activeSimdLevel());

// The same over rows handed in one footprint at a time, so that a picture
// being decoded need not be held whole, each target row given to `sink` as
// soon as it is made (sink.finish() is left to the caller). Throws
// ConversionStopped when `stop` is requested.
void resample(ResampleSource& source, int sourceWidth, int sourceHeight, int width, int height,
              RowSink& sink, const StopFlag* stop, SimdLevel level = activeSimdLevel());

// The resampling of the source turned by `turn`, to `width` x `height` (the
// turned picture's sides): byte for byte resample(turnPicture(source, turn),
// width, height), but the source is read as above, in its own orientation
// and a footprint at a time, and only the small resampled picture is turned.
// Every pixel is computed from the footprint the turned picture gives it
// (one side's footprints are not the other's mirror image) and, where the
// rounding must be decided the defined way, summed in the turned picture's
// order.
Picture resampleTurned(ResampleSource& source, int sourceWidth, int sourceHeight, Turn turn,
                       int width, int height, const StopFlag* stop,
                       SimdLevel level = activeSimdLevel());
Picture resampleTurned(const Picture& source, Turn turn, int width, int height,
                       SimdLevel level = activeSimdLevel());

}  // namespace kobaru
