// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace kobaru {

// A thread that does part of its owner's work. Owner and helper share one
// lock and one condition, under which they hand over what the helper makes
// (the hand-off itself is the owner's: rows, a chosen row, ...). The owner
// may ask the helper to stop, which wakes it wherever it waits; whatever the
// helper throws ends it and is rethrown to the owner by awaitFromOwner and
// join. The destructor asks the helper to stop and joins it.
class HelperThread {
  public:
    using Lock = std::unique_lock<std::mutex>;

    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `body` on a new thread (std::system_error when the system cannot
    // start one). At most once. `body` may own what the helper holds while it
    // runs (a core's claim): it goes with the thread.
    template <typename Body>
    void start(Body body) {
        thread_ = std::thread([this, body = std::move(body)]() mutable { run([&] { body(); }); });
    }
    bool started() const { return thread_.joinable(); }

    Lock lock() { return Lock(mutex_); }
    // Wakes every waiter after a change made under the lock.
    void notify() { changed_.notify_all(); }

    // On the helper: waits until `ready` holds or the owner asked it to stop;
    // false for a stop.
    template <typename Ready>
    bool awaitOnHelper(Lock& lock, Ready ready) {
        changed_.wait(lock, [&] { return stopRequested_ || ready(); });
        return !stopRequested_;
    }
    // With the lock held.
    bool stopRequested() const { return stopRequested_; }

    // On the owner: waits until `ready` holds or the helper has ended;
    // whether `ready` holds.
    template <typename Ready>
    bool awaitReadyOrEnd(Lock& lock, Ready ready) {
        changed_.wait(lock, [&] { return done_ || ready(); });
        return ready();
    }
    // The same, but a helper that ended without `ready` rethrows what ended
    // it, if anything did.
    template <typename Ready>
    bool awaitFromOwner(Lock& lock, Ready ready) {
        if (awaitReadyOrEnd(lock, ready)) {
            return true;
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return false;
    }
    // With the lock held: whether the helper has ended.
    bool ended() const { return done_; }

    void requestStop();
    // With the lock held, so that nothing the helper does comes between what
    // the owner saw under it and the request; notify() after unlocking.
    void requestStop(const Lock& held);
    // Waits for the helper to end and joins it; rethrows what ended it.
    void join();
    // The same, answering what ended it (nothing: null).
    std::exception_ptr joinForFailure();
    // Asks it to stop and joins it, whatever ended it.
    void stopAndJoin() noexcept;

  private:
    void run(const std::function<void()>& body);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopRequested_ = false;
    bool done_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: it ends before the rest goes
};

}  // namespace kobaru
