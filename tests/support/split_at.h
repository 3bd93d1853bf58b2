// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/split_decode.h"

namespace kobaru::testing {

// Forces where the later part of a two-part decode begins while it lives,
// so that whether a split decode begins is the test's choice, not the
// measured speeds' (which a loaded machine skews).
class SplitAt {
  public:
    explicit SplitAt(int row) { overrideSplitRow(row); }
    ~SplitAt() { overrideSplitRow(std::nullopt); }
    SplitAt(const SplitAt&) = delete;
    SplitAt& operator=(const SplitAt&) = delete;
};

}  // namespace kobaru::testing
