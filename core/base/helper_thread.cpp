// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/helper_thread.h"

namespace kobaru {

HelperThread::~HelperThread() {
    stopAndJoin();
}

void HelperThread::stopAndJoin() noexcept {
    // Not joinable if never started or already joined, so a repeated call does nothing.
    if (thread_.joinable()) {
        requestStop();
        thread_.join();
    }
}

void HelperThread::run(const std::function<void()>& body) {
    std::exception_ptr failure;
    // An exception leaving the thread's function would call std::terminate.
    try {
        body();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // Both are set under one lock, so an owner woken by done_ also sees failure_.
        const std::lock_guard guard(mutex_);
        failure_ = failure;
        done_ = true;
    }
    changed_.notify_all();
}

void HelperThread::requestStop() {
    {
        const std::lock_guard guard(mutex_);
        stopRequested_ = true;
    }
    changed_.notify_all();
}

// The caller already owns mutex_; locking it again here would deadlock.
void HelperThread::requestStop(const Lock& held) {
    (void)held;
    stopRequested_ = true;
}

void HelperThread::join() {
    if (const std::exception_ptr failure = joinForFailure()) {
        std::rethrow_exception(failure);
    }
}

std::exception_ptr HelperThread::joinForFailure() {
    if (!thread_.joinable()) {
        return nullptr;
    }
    thread_.join();
    // Needs no lock: the join orders this read after run()'s write.
    return failure_;
}

}  // namespace kobaru
