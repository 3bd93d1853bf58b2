// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <optional>

namespace kobaru {

// The processor cores conversions keep busy. A conversion counts itself
// while it runs; one that could hand part of its work to a second thread
// takes a core for it only while the counted work leaves a core idle, so a
// batch that already keeps every core busy is never slowed by helpers
// competing with it, while a lone photo (or the last of a batch) gets every
// core.
class CorePool {
  public:
    // A core counted for as long as the claim lives.
    class Claim {
      public:
        Claim(Claim&& other) noexcept
            : pool_(other.pool_), held_(other.held_), onThisThread_(other.onThisThread_) {
            other.held_ = false;
            other.onThisThread_ = false;
        }
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim();

      private:
        friend class CorePool;
        explicit Claim(CorePool& pool) : pool_(&pool) {}
        CorePool* pool_;
        bool held_ = true;
        bool onThisThread_ = false;  // a conversion's, counted in its thread's nesting
    };

    // As many cores as the processors this process may run on.
    CorePool();
    explicit CorePool(int cores) : cores_(cores) {}
    CorePool(const CorePool&) = delete;
    CorePool& operator=(const CorePool&) = delete;

    // The pool every conversion of this process shares unless it is handed
    // another: the processor's cores are one for all of them.
    static CorePool& processWide();

    // Counts the calling thread's conversion for as long as the claim lives.
    // A claim made while the thread already holds one of this pool counts
    // nothing more (a scheduler's job and the conversion it runs are one
    // core). It stays on the thread that made it.
    Claim forConversion();
    // A claim on a core nobody counts, if there is one.
    std::optional<Claim> spare();

  private:
    const int cores_;
    std::atomic<int> claimed_{0};
};

}  // namespace kobaru
