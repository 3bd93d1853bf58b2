// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/core_pool.h"
#include "core/base/helper_thread.h"
#include "core/formats/photo_decoder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kobaru {

// One picture decoded in two parts at once. The asking thread decodes the
// first rows with its own decoder; a helper on a spare core passes over the
// same rows with a second decoder (PhotoDecoder::secondDecoder), which reads
// only the entropy-coded data and costs a fraction of decoding, and then
// decodes the later rows. A lone baseline photo thus takes about six tenths
// of its decode instead of all of it.
//
// The helper chooses the row where the later part begins while both run,
// from the speeds it measures (its own passing over, the asking thread's
// decoding and everything that thread does besides), so that both end
// together. The rows are the same wherever it begins. It gives up, and the
// asking thread decodes every row as it would alone, when no row near the
// end is worth it, the memory for the later rows is not there, or the
// asking thread's other work is so much that decoding ahead for it
// (DecodedRows) would do better.
class SplitDecode {
  public:
    // Where row y of the later part goes: a row of a picture decoded whole.
    // Without one the later rows go into a buffer of the split's own, at most
    // half the picture and 40 MB, asked for with laterRow().
    using Destination = std::function<std::uint8_t*(int y)>;

    // A helper started on a spare core of the decoder's policy for
    // `decoder` (started, no row read yet), or nullptr: no core is spare, the format cannot pass over rows,
    // or the picture is too small to be worth a thread.
    static std::unique_ptr<SplitDecode> startIfWorthIt(const PhotoDecoder& decoder,
                                                       Destination destination = {});
    // Stops the helper wherever it is and joins it.
    ~SplitDecode() = default;
    SplitDecode(const SplitDecode&) = delete;
    SplitDecode& operator=(const SplitDecode&) = delete;

    // The asking thread, before it decodes rows from `first` on: how many of
    // the `wanted` it may decode (0 once `first` is where the later part
    // begins). decoded() follows each such decode, so that the helper knows
    // how fast that thread decodes.
    int claim(int first, int wanted);
    void decoded();

    // Where the later part begins; the height while the helper has not chosen.
    int laterRowsBegin();
    // Whether the helper gave up (and has ended, its core free again).
    bool endedWithoutBeginning();
    // Row y (at or past laterRowsBegin()) of the split's own buffer, once the
    // helper has decoded it; rethrows the failure that ended the helper
    // before it.
    const std::uint8_t* laterRow(int y);

    // Waits for the helper to end. True when it decoded the later part: the
    // asking decoder is then done with at laterRowsBegin() and must not be
    // finished (its failure, if any, is rethrown here). False when it gave
    // up, or had not chosen, and the asking thread decodes every row itself.
    bool finish();

  private:
    SplitDecode(const PhotoDecoder& decoder, Destination destination);
    void run(const PhotoDecoder& decoder);
    bool passOverUntilChosen();
    // The row to begin at, as far as the speeds measured so far tell (none
    // yet while they tell nothing; -1: give up).
    std::optional<int> bestBegin(int passed, double passSeconds);
    int earliestOwnBegin() const;
    bool makeRoomForLaterRows(int begin);
    void decodeLaterRows();
    std::uint8_t* destinationRow(int y);

    const int height_;
    const std::size_t stride_;
    const std::optional<int> forcedBegin_;  // DecodePolicy::splitRow
    const std::function<void()> laterPartBegun_;
    std::unique_ptr<PhotoDecoder> second_;  // the helper's
    Destination destination_;
    std::unique_ptr<std::uint8_t[]> ownRows_;

    // Shared with the helper (under its lock). The asking thread's progress.
    int claimedEnd_ = 0;
    int decodedByAsker_ = 0;
    double askerDecodeSeconds_ = 0;
    std::chrono::steady_clock::time_point claimedAt_;
    struct FirstClaim {
        int row;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<FirstClaim> firstClaim_;
    // Its speed so far: rows decoded since the first claim, the time taken
    // (decoding and everything else) and the part of it spent decoding.
    struct AskerSpeed {
        int rows = 0;
        double seconds = 0;
        double decodeSeconds = 0;
    };
    AskerSpeed askerSpeed_;
    // The helper's.
    int begin_;             // height_ until chosen
    int laterDecoded_ = 0;  // rows of the later part ready
    HelperThread helper_;   // last: it ends before the rest goes
};

}  // namespace kobaru
