// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/memory_reservations.h"

#include "core/base/conversion_error.h"
#include "files/memory_info.h"

#include <chrono>
#include <utility>

namespace kobaru {

MemoryReservations::MemoryReservations(std::function<std::uint64_t()> available)
    : available_(std::move(available)) {}

MemoryReservations& MemoryReservations::shared() {
    // Built on the first call, and only once even when several threads make that call together.
    static MemoryReservations reservations([] { return platform::availableMemoryBytes(); });
    return reservations;
}

MemoryReservations::Reservation MemoryReservations::reserve(std::uint64_t bytes,
                                                            const StopFlag* stop) {
    // Small conversions, however many run at once, are not worth a wait.
    constexpr std::uint64_t kSmallClaim = 64u << 20;
    // The empty reservation has no owner, so it counts in neither total and its destructor gives
    // nothing back.
    if (bytes < kSmallClaim) {
        return {};
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        // With no holder reserved_ is 0, so the baseline can be measured afresh; a throw here
        // leaves both counts untouched.
        if (holders_ == 0) {
            baseline_ = available_();
            if (bytes > baseline_) {
                throw ConversionError(Failure{FailureKind::OutOfMemory});
            }
            break;
        }
        // With a baseline of 1000 MB and 600 MB reserved, 400 MB more is granted at once, but 500
        // MB waits.
        if (reserved_ + bytes <= baseline_) {
            break;
        }
        // Asked again now and then: the stop flag has no way to wake us.
        released_.wait_for(lock, std::chrono::milliseconds(100));
        throwIfStopped(stop);
    }
    reserved_ += bytes;
    ++holders_;
    return Reservation(this, bytes);
}

void MemoryReservations::release(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        reserved_ -= bytes;
        --holders_;
    }
    // Waiters want different amounts, so all of them wake and check again.
    released_.notify_all();
}

MemoryReservations::Reservation::Reservation(Reservation&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), bytes_(other.bytes_) {}

MemoryReservations::Reservation& MemoryReservations::Reservation::operator=(
    Reservation&& other) noexcept {
    if (this != &other) {
        // The claim held so far goes back first, or overwriting owner_ would leave it counted for
        // good.
        release();
        owner_ = std::exchange(other.owner_, nullptr);
        bytes_ = other.bytes_;
    }
    return *this;
}

void MemoryReservations::Reservation::release() {
    if (owner_ != nullptr) {
        // Clearing owner_ first makes a second release, or the destructor after one, do nothing.
        std::exchange(owner_, nullptr)->release(bytes_);
    }
}

}  // namespace kobaru
