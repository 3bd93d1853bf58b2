// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scaling/decoded_rows.h"

#include "core/base/conversion_error.h"

#include <algorithm>
#include <array>
#include <climits>
#include <system_error>

namespace kobaru {
namespace {

// Rows decoded per call into the library: enough to make the calls cheap,
// few enough to stay in the cache.
constexpr int kBatch = 16;

// Rows a helper may decode ahead of the footprint being resampled: enough
// that neither thread waits for the other over the unevenness of the
// work, little memory beside the decoder's own.
constexpr int kAhead = 6 * kBatch;

// Fewer rows than this left to decode are not worth a thread.
constexpr int kRowsWorthAHelper = 4 * kBatch;

}  // namespace

DecodedRows::DecodedRows(PhotoDecoder& decoder)
    : decoder_(decoder), stride_(3 * static_cast<std::size_t>(decoder.width())) {
    if (decoder_.paletteOutput()) {
        palette_ = decoder_.paletteEntries();
        palette_.resize(256);  // an index past the palette's end reads as black
    }
}

void DecodedRows::prepare(int rowsAtOnce) {
    rowsAtOnce_ = rowsAtOnce;
    slots_ = std::min(rowsAtOnce + kBatch + kAhead, std::max(decoder_.height(), 1));
    const std::uint64_t bytes = stride_ * static_cast<std::uint64_t>(slots_);
    ensureMemoryFor(bytes);
    ring_.resize(static_cast<std::size_t>(bytes));
    if (decoder_.paletteOutput()) {
        paletteRows_.resize(static_cast<std::size_t>(decoder_.width()) * kBatch);
    }
}

std::uint8_t* DecodedRows::slot(int y) {
    return ring_.data() + stride_ * static_cast<std::size_t>(y % slots_);
}

const std::uint8_t* DecodedRows::row(int y) {
    if (slots_ == 0) {
        prepare(1);
    }
    if (!helper_.started()) {
        while (y >= decoder_.rowsRead()) {
            if (split_ && y >= split_->laterRowsBegin()) {
                return split_->laterRow(y);
            }
            startHelperIfSpare();
            if (helper_.started()) {
                break;
            }
            decoded_ += decodeBatch();
        }
    }
    if (helper_.started()) {
        // No footprint spans more than rowsAtOnce_ rows: the rows above the
        // one asked for by that many are done with.
        letHelperOverwriteAbove(y - rowsAtOnce_ + 1);
        waitForRow(y);
    }
    return slot(y);
}

void DecodedRows::letHelperOverwriteAbove(int firstNeeded) {
    {
        const HelperThread::Lock lock = helper_.lock();
        if (firstNeeded <= firstNeeded_) {
            return;
        }
        firstNeeded_ = firstNeeded;
    }
    helper_.notify();
}

void DecodedRows::waitForRow(int y) {
    HelperThread::Lock lock = helper_.lock();
    if (helper_.awaitFromOwner(lock, [&] { return decoded_ > y; })) {
        return;
    }
    throw ConversionError(Failure{FailureKind::ReadFailed});  // asked for a row past the end
}

void DecodedRows::startHelperIfSpare() {
    if (split_) {
        if (!split_->endedWithoutBeginning()) {
            return;
        }
        split_.reset();  // joins the helper: its core is free for decoding ahead
        splitGivenUp_ = true;
    }
    if (!decoder_.paletteOutput() && !splitGivenUp_) {
        // Two parts at once beat decoding ahead, which still takes the whole
        // decode's time; a picture too small for that may still decode ahead.
        split_ = SplitDecode::startIfWorthIt(decoder_);
        if (split_) {
            return;
        }
    }
    if (decoder_.height() - decoder_.rowsRead() < kRowsWorthAHelper) {
        return;
    }
    std::optional<CorePool::Claim> core = decoder_.policy().pool().spare();
    if (!core) {
        return;
    }
    // From here on only the helper touches the decoder. A thread the system
    // cannot start leaves the decode where it was, on this thread.
    try {
        helper_.start([this, claim = std::move(*core)] { decodeOnHelper(); });
    } catch (const std::system_error&) {
    }
}

void DecodedRows::decodeOnHelper() {
    for (;;) {
        const int first = decoder_.rowsRead();
        const int count = std::min(kBatch, decoder_.height() - first);
        {
            HelperThread::Lock lock = helper_.lock();
            // The batch goes into slots whose rows nobody needs any more.
            if (!helper_.awaitOnHelper(lock,
                                       [&] { return first + count - firstNeeded_ <= slots_; })) {
                return;
            }
        }
        if (first >= decoder_.height()) {
            break;
        }
        const int read = decodeBatch();
        {
            const HelperThread::Lock lock = helper_.lock();
            decoded_ += read;
        }
        helper_.notify();
    }
    decoder_.finish();
}

int DecodedRows::decodeBatch() {
    const int first = decoder_.rowsRead();
    int count = std::min(kBatch, decoder_.height() - first);
    if (count <= 0) {
        throw ConversionError(Failure{FailureKind::ReadFailed});  // asked for a row past the end
    }
    if (split_) {
        count = split_->claim(first, count);
        if (count == 0) {
            return 0;  // the later part's rows are the helper's
        }
    }
    std::array<std::uint8_t*, kBatch> rows{};
    const bool palette = decoder_.paletteOutput();
    const std::size_t width = static_cast<std::size_t>(decoder_.width());
    for (int i = 0; i < count; ++i) {
        rows[static_cast<std::size_t>(i)] =
            palette ? paletteRows_.data() + width * static_cast<std::size_t>(i) : slot(first + i);
    }
    const int read = decoder_.readRows(rows.data(), count);
    if (split_) {
        split_->decoded();
    }
    if (read == 0) {
        throw ConversionError(Failure{FailureKind::ReadFailed});
    }
    if (palette) {
        for (int i = 0; i < read; ++i) {
            const std::uint8_t* in = rows[static_cast<std::size_t>(i)];
            std::uint8_t* out = slot(first + i);
            for (std::size_t x = 0; x < width; ++x, out += 3) {
                const Rgb c = palette_[in[x]];
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            }
        }
    }
    return read;
}

void DecodedRows::finish() {
    if (slots_ == 0) {
        prepare(1);
    }
    if (helper_.started()) {
        letHelperOverwriteAbove(INT_MAX / 2);
        helper_.join();
        return;
    }
    if (split_) {
        while (decoder_.rowsRead() < split_->laterRowsBegin()) {
            decoded_ += decodeBatch();
        }
        if (split_->finish()) {
            return;  // the helper's decoder read the file to its end
        }
    }
    while (decoder_.rowsRead() < decoder_.height()) {
        decoded_ += decodeBatch();
    }
    decoder_.finish();
}

}  // namespace kobaru
