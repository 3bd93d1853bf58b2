// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace kobaru {

// The processor cores this process's conversions keep busy. A conversion
// counts itself while it runs; one that could hand part of its work to a
// second thread takes a core for it only while the counted work leaves a core
// idle, so a batch that already keeps every core busy is never slowed by
// helpers competing with it, while a lone photo (or the last of a batch) gets
// every core.
class CoreClaim {
  public:
    // Counts the calling thread's conversion for as long as the claim lives.
    // A claim made while the thread already holds one counts nothing more.
    // It stays on the thread that made it.
    static CoreClaim forConversion();
    // A claim on a core nobody counts, if there is one.
    static std::optional<CoreClaim> spare();

    CoreClaim(CoreClaim&& other) noexcept
        : held_(other.held_), onThisThread_(other.onThisThread_) {
        other.held_ = false;
        other.onThisThread_ = false;
    }
    CoreClaim& operator=(CoreClaim&&) = delete;
    CoreClaim(const CoreClaim&) = delete;
    CoreClaim& operator=(const CoreClaim&) = delete;
    ~CoreClaim();

  private:
    CoreClaim() = default;
    bool held_ = true;
    bool onThisThread_ = false;  // a conversion's, counted in its thread's nesting
};

// For tests and benchmarks: claims as if the processor had `cores` cores;
// std::nullopt goes back to the processors this process may run on.
void overrideCoreCount(std::optional<int> cores);

}  // namespace kobaru
