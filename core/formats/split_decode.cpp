// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/split_decode.h"

#include "core/base/conversion_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <system_error>

namespace kobaru {
namespace {

// Rows decoded per call into the library.
constexpr int kBatch = 16;
// Rows passed over per call: the library decodes, to throw away, the rows
// of a call that do not fill a whole band of blocks (16 rows at most), so
// short steps would cost as much as decoding.
constexpr int kPassStep = 256;

// A later part shorter than this is not worth a thread, nor a picture with
// fewer pixels than kPixelsWorthASplit (its decode takes about a millisecond).
constexpr int kMinLaterRows = 64;
constexpr std::uint64_t kPixelsWorthASplit = std::uint64_t{1} << 20;

// The most the later part's rows may take in the split's own buffer (a
// 24-megapixel photo's half fits).
constexpr std::uint64_t kMostOwnRowBytes = std::uint64_t{40} << 20;

// Rows each thread must have behind it before its speed is believed.
constexpr int kMeasuredRows = 2 * kBatch;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::unique_ptr<SplitDecode> SplitDecode::startIfWorthIt(const PhotoDecoder& decoder,
                                                         Destination destination) {
    const int left = decoder.height() - decoder.rowsRead();
    if (!decoder.passesOverRowsCheaply() || left < 2 * kMinLaterRows ||
        static_cast<std::uint64_t>(decoder.width()) * static_cast<std::uint64_t>(left) <
            kPixelsWorthASplit) {
        return nullptr;
    }
    // In a buffer of its own, a giant's later part would be too short to be
    // worth it; decoding ahead does better there.
    const std::uint64_t ownRows = kMostOwnRowBytes / (3 * static_cast<std::uint64_t>(decoder.width()));
    if (!destination && ownRows < 2 * kMinLaterRows) {
        return nullptr;
    }
    std::optional<CorePool::Claim> core = decoder.policy().pool().spare();
    if (!core) {
        return nullptr;
    }
    std::unique_ptr<SplitDecode> split(new SplitDecode(decoder, std::move(destination)));
    // A thread the system cannot start leaves the whole decode to the asker.
    // The helper reads of `decoder` only what never changes (its bytes and
    // options), to open its own.
    try {
        split->helper_.start(
            [s = split.get(), &decoder, claim = std::move(*core)] { s->run(decoder); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return split;
}

SplitDecode::SplitDecode(const PhotoDecoder& decoder, Destination destination)
    : height_(decoder.height()),
      stride_(3 * static_cast<std::size_t>(decoder.width())),
      forcedBegin_(decoder.policy().splitRow),
      laterPartBegun_(decoder.policy().laterPartBegun),
      destination_(std::move(destination)),
      claimedAt_(Clock::now()),
      begin_(decoder.height()) {}

void SplitDecode::run(const PhotoDecoder& decoder) {
    second_ = decoder.secondDecoder();
    second_->start();
    if (passOverUntilChosen()) {
        decodeLaterRows();
    }
}

bool SplitDecode::passOverUntilChosen() {
    int passed = 0;
    double passSeconds = 0;
    for (;;) {
        {
            const HelperThread::Lock lock = helper_.lock();
            if (helper_.stopRequested()) {
                return false;
            }
        }
        const std::optional<int> best = bestBegin(passed, passSeconds);
        if (best && *best < 0) {
            return false;  // decoding ahead does better: see bestBegin
        }
        if (best && passed >= *best && makeRoomForLaterRows(passed)) {
            HelperThread::Lock lock = helper_.lock();
            // The asker may have decoded past this row meanwhile: then pass on.
            if (claimedEnd_ <= passed) {
                begin_ = passed;
                lock.unlock();
                helper_.notify();
                if (laterPartBegun_) {
                    laterPartBegun_();
                }
                return true;
            }
        }
        if (passed >= height_ - kMinLaterRows) {
            return false;  // nothing left worth a second thread: the asker decodes it all
        }
        int step = std::min(kPassStep, height_ - passed);
        if (best && *best > passed) {
            step = std::min(step, *best - passed);
        }
        const Clock::time_point start = Clock::now();
        second_->skipRows(step);
        passSeconds += secondsSince(start);
        passed = second_->rowsRead();
    }
}

// Both threads end together when the later part begins at S with
//   (S - m) c_a + (N - S) e = (S - p) c_p + (N - S) c_d,
// the asker being at row m, taking c_a a row (of which c_d decoding and e
// the rest of its work) and the helper at row p, taking c_p a row to pass
// over, N the rows. That gives S (2 c_d - c_p) = m c_a - p c_p + N (c_d - e).
std::optional<int> SplitDecode::bestBegin(int passed, double passSeconds) {
    if (forcedBegin_) {
        return std::max(*forcedBegin_, 0);
    }
    int m = 0;
    AskerSpeed speed;
    {
        const HelperThread::Lock lock = helper_.lock();
        m = decodedByAsker_;
        speed = askerSpeed_;
    }
    if (speed.rows < kMeasuredRows || passed < kMeasuredRows) {
        return std::nullopt;  // too little behind either to believe its speed
    }
    const double cd = speed.decodeSeconds / speed.rows;
    const double ca = std::max(speed.seconds / speed.rows, cd);
    const double e = ca - cd;
    const double cp = passSeconds / passed;
    if (cp >= cd) {
        return height_;  // passing over saves nothing here
    }
    // The split's own buffer holds at most half the picture (less for a
    // giant: earliestOwnBegin). Split there, the asker takes at least half the decode and all of its other work;
    // decoding ahead it would take only that other work, the helper the
    // whole decode: that does better once the other work is half the decode.
    // (Its speed is believed only over enough rows to smooth out the first
    // ones, which pay for starting up.)
    const int earliest = destination_ ? 0 : earliestOwnBegin();
    if (e >= cd * (1.0 - static_cast<double>(earliest) / height_) &&
        speed.rows >= std::max(4 * kMeasuredRows, height_ / 8)) {
        return -1;
    }
    const double n = height_;
    const double best = (m * ca - passed * cp + n * (cd - e)) / (2 * cd - cp);
    return std::clamp(static_cast<int>(std::ceil(best)), earliest, height_);
}

// The split's own buffer holds at most half the picture, and never more
// than kMostOwnRowBytes: a giant photo still streams in a few megabytes.
int SplitDecode::earliestOwnBegin() const {
    const auto capped = static_cast<int>(std::min<std::uint64_t>(
        static_cast<std::uint64_t>(height_), kMostOwnRowBytes / stride_));
    return std::max(height_ / 2, height_ - capped);
}

bool SplitDecode::makeRoomForLaterRows(int begin) {
    if (destination_) {
        return true;
    }
    const std::uint64_t bytes = stride_ * static_cast<std::uint64_t>(height_ - begin);
    try {
        second_->ensureMemoryFor(bytes);
        // Left unset: every byte is written by the decode before it is read.
        ownRows_.reset(new std::uint8_t[static_cast<std::size_t>(bytes)]);
    } catch (const ConversionError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::uint8_t* SplitDecode::destinationRow(int y) {
    if (destination_) {
        return destination_(y);
    }
    return ownRows_.get() + stride_ * static_cast<std::size_t>(y - begin_);
}

void SplitDecode::decodeLaterRows() {
    std::array<std::uint8_t*, kBatch> rows{};
    for (int y = begin_; y < height_;) {
        {
            const HelperThread::Lock lock = helper_.lock();
            if (helper_.stopRequested()) {
                return;
            }
        }
        const int count = std::min(kBatch, height_ - y);
        for (int i = 0; i < count; ++i) {
            rows[static_cast<std::size_t>(i)] = destinationRow(y + i);
        }
        const int read = second_->readRows(rows.data(), count);
        if (read == 0) {
            throw ConversionError(Failure{FailureKind::ReadFailed});
        }
        y += read;
        {
            const HelperThread::Lock lock = helper_.lock();
            laterDecoded_ = y - begin_;
        }
        helper_.notify();
    }
    second_->finish();
}

int SplitDecode::claim(int first, int wanted) {
    HelperThread::Lock lock = helper_.lock();
    if (forcedBegin_ && first + wanted > *forcedBegin_) {
        // A test's row: the asker waits there for the helper to begin at it.
        helper_.awaitReadyOrEnd(lock, [&] { return begin_ < height_; });
    }
    const int allowed = std::clamp(begin_ - first, 0, wanted);
    claimedEnd_ = first + allowed;
    claimedAt_ = Clock::now();
    // Everything the asker did since its first claim, over the rows it had
    // decoded by this one.
    if (!firstClaim_) {
        firstClaim_ = {first, claimedAt_};
    }
    askerSpeed_ = {first - firstClaim_->row,
                   std::chrono::duration<double>(claimedAt_ - firstClaim_->at).count(),
                   askerDecodeSeconds_};
    return allowed;
}

void SplitDecode::decoded() {
    const HelperThread::Lock lock = helper_.lock();
    askerDecodeSeconds_ += secondsSince(claimedAt_);
    decodedByAsker_ = claimedEnd_;
}

bool SplitDecode::endedWithoutBeginning() {
    const HelperThread::Lock lock = helper_.lock();
    return helper_.ended() && begin_ == height_;
}

int SplitDecode::laterRowsBegin() {
    const HelperThread::Lock lock = helper_.lock();
    return begin_;
}

const std::uint8_t* SplitDecode::laterRow(int y) {
    HelperThread::Lock lock = helper_.lock();
    if (helper_.awaitFromOwner(lock, [&] { return laterDecoded_ > y - begin_; })) {
        return destinationRow(y);
    }
    throw ConversionError(Failure{FailureKind::ReadFailed});  // asked for a row past the end
}

bool SplitDecode::finish() {
    bool chosen = false;
    {
        const HelperThread::Lock lock = helper_.lock();
        chosen = begin_ < height_;
        if (!chosen) {
            helper_.requestStop(lock);  // the asker decoded every row itself
        }
    }
    helper_.notify();
    const std::exception_ptr failure = helper_.joinForFailure();
    if (!chosen) {
        return false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return true;
}

}  // namespace kobaru
