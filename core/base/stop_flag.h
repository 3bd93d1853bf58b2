// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace kobaru {

// A request, from any thread, that work in progress end early: a conversion
// nobody will write any more, a preview replaced by a newer one. Work that
// sees it throws ConversionStopped.
class StopFlag {
  public:
    // Async-signal-safe: a signal handler may request.
    void request() { requested_.store(true, std::memory_order_relaxed); }
    void clear() { requested_.store(false, std::memory_order_relaxed); }
    bool requested() const {
        return requested_.load(std::memory_order_relaxed) ||
               (followed_ != nullptr && followed_->requested());
    }
    // A request of `other` (which must outlive this flag) counts as one of
    // this flag too; set before any work asks.
    void follow(const StopFlag* other) { followed_ = other; }

  private:
    std::atomic<bool> requested_ = false;
    const StopFlag* followed_ = nullptr;
};

// Thrown by work that ended because of its StopFlag; never shown to a user.
struct ConversionStopped {};

inline void throwIfStopped(const StopFlag* stop) {
    if (stop != nullptr && stop->requested()) {
        throw ConversionStopped{};
    }
}

}  // namespace kobaru
