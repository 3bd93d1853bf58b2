// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/core_pool.h"
#include "core/base/helper_thread.h"
#include "core/formats/photo_decoder.h"
#include "core/scaling/resample.h"
#include "core/formats/split_decode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kobaru {

// The rows of a picture being decoded, handed to the resampling as they come:
// only the rows one footprint spans (and some rows ahead) are held, in a
// ring, so a large photo is never held whole. Palette rows are widened to 24
// bits.
//
// The rows are decoded on the asking thread until a core is spare
// (the decoder's CorePool). From then on, a picture whose rows can be passed over
// cheaply (a baseline JPEG) is decoded in two parts at once (SplitDecode):
// the asking thread goes on decoding the first part while a helper decodes
// the later part into a buffer of its own. Any other picture gets a helper
// thread that decodes ahead into the ring while the asking thread resamples
// (and later encodes), each waiting for the other only when the ring is
// empty or full. Every way, the rows, the failures and their order are the
// same.
class DecodedRows : public ResampleSource {
  public:
    // `decoder` is started and has read no row yet; it must outlive this.
    explicit DecodedRows(PhotoDecoder& decoder);
    // Stops and joins the helper, if any (a conversion that failed or was
    // stopped leaves it waiting).
    ~DecodedRows() override = default;
    DecodedRows(const DecodedRows&) = delete;
    DecodedRows& operator=(const DecodedRows&) = delete;

    void prepare(int rowsAtOnce) override;
    const std::uint8_t* row(int y) override;

    // Whether a helper thread decodes the rows.
    bool decodingAhead() const { return helper_.started(); }
    // Whether a helper decodes the later rows with a second decoder.
    bool decodingInTwoParts() const { return split_ != nullptr; }

    // Decodes the rows nobody asked for and finishes the decode, so that a
    // file damaged past the last footprint fails as when decoded whole.
    void finish();

  private:
    int decodeBatch();
    std::uint8_t* slot(int y);
    void startHelperIfSpare();
    void decodeOnHelper();
    void waitForRow(int y);
    void letHelperOverwriteAbove(int firstNeeded);

    PhotoDecoder& decoder_;
    std::size_t stride_;
    int slots_ = 0;
    std::vector<std::uint8_t> ring_;
    std::vector<std::uint8_t> paletteRows_;
    std::vector<Rgb> palette_;

    // Shared with the helper once it runs (under its lock).
    int decoded_ = 0;      // rows ready in the ring
    int firstNeeded_ = 0;  // rows above it may be overwritten
    int rowsAtOnce_ = 1;

    std::unique_ptr<SplitDecode> split_;
    bool splitGivenUp_ = false;
    HelperThread helper_;  // last: it ends before the rest goes
};

}  // namespace kobaru
