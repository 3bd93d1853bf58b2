// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/core_pool.h"

#include "files/processor_count.h"

namespace kobaru {
namespace {

// The conversions counted on this thread and the pool the outermost of them
// counts in: the inner ones of that pool add nothing.
struct ThreadConversions {
    const CorePool* pool = nullptr;
    int depth = 0;
};
thread_local ThreadConversions conversionsOnThisThread;

}  // namespace

CorePool::CorePool() : CorePool(platform::processorCount()) {}

CorePool& CorePool::processWide() {
    static CorePool pool;
    return pool;
}

CorePool::Claim CorePool::forConversion() {
    Claim claim(*this);
    ThreadConversions& thread = conversionsOnThisThread;
    if (thread.depth > 0 && thread.pool == this) {
        ++thread.depth;
        claim.onThisThread_ = true;
        claim.held_ = false;
        return claim;
    }
    if (thread.depth == 0) {
        thread = {this, 1};
        claim.onThisThread_ = true;
    }
    claimed_.fetch_add(1, std::memory_order_relaxed);
    return claim;
}

std::optional<CorePool::Claim> CorePool::spare() {
    int now = claimed_.load(std::memory_order_relaxed);
    while (now < cores_) {
        if (claimed_.compare_exchange_weak(now, now + 1, std::memory_order_relaxed)) {
            return Claim(*this);
        }
    }
    return std::nullopt;
}

CorePool::Claim::~Claim() {
    if (onThisThread_) {
        --conversionsOnThisThread.depth;
    }
    if (held_) {
        pool_->claimed_.fetch_sub(1, std::memory_order_relaxed);
    }
}

}  // namespace kobaru
