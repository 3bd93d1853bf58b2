// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "use_cores.h"

#include <atomic>

namespace kobaru::testing {

// A policy on `cores` cores whose two-part decodes begin their later part at
// `row`, so that whether a split decode begins is the test's choice, not the
// measured speeds' (which a loaded machine skews); it counts the later parts
// begun.
class SplitAt : public UseCores {
  public:
    explicit SplitAt(int row, int cores = 8) : UseCores(cores) {
        policy_.splitRow = row;
        policy_.laterPartBegun = [this] { begun_.fetch_add(1, std::memory_order_relaxed); };
    }

    int laterPartsBegun() const { return begun_.load(std::memory_order_relaxed); }

  private:
    std::atomic<int> begun_{0};
};

}  // namespace kobaru::testing
