// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/core_claims.h"

#include "files/processor_count.h"

#include <atomic>

namespace kobaru {
namespace {

std::atomic<int> claimed{0};
std::atomic<int> coreOverride{0};  // 0: none
// Conversions counted on this thread, the outermost of them holding the
// count: a scheduler's job and the conversion it runs are one core.
thread_local int conversionsOnThisThread = 0;

int coreCount() {
    const int forced = coreOverride.load(std::memory_order_relaxed);
    if (forced > 0) {
        return forced;
    }
    static const int cores = platform::processorCount();
    return cores;
}

}  // namespace

CoreClaim CoreClaim::forConversion() {
    CoreClaim claim;
    claim.onThisThread_ = true;
    claim.held_ = conversionsOnThisThread++ == 0;
    if (claim.held_) {
        claimed.fetch_add(1, std::memory_order_relaxed);
    }
    return claim;
}

std::optional<CoreClaim> CoreClaim::spare() {
    const int cores = coreCount();
    int now = claimed.load(std::memory_order_relaxed);
    while (now < cores) {
        // A failed exchange loads the current count into `now`, so the limit is tested again
        // before the next try.
        if (claimed.compare_exchange_weak(now, now + 1, std::memory_order_relaxed)) {
            return CoreClaim();
        }
    }
    return std::nullopt;
}

CoreClaim::~CoreClaim() {
    if (onThisThread_) {
        --conversionsOnThisThread;
    }
    if (held_) {
        claimed.fetch_sub(1, std::memory_order_relaxed);
    }
}

void overrideCoreCount(std::optional<int> cores) {
    coreOverride.store(cores.value_or(0), std::memory_order_relaxed);
}

}  // namespace kobaru
