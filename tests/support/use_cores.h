// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/core_claims.h"

namespace kobaru::testing {

// Claims as if the processor had `cores` cores while it lives.
class UseCores {
  public:
    explicit UseCores(int cores) { overrideCoreCount(cores); }
    ~UseCores() { overrideCoreCount(std::nullopt); }
    UseCores(const UseCores&) = delete;
    UseCores& operator=(const UseCores&) = delete;
};

}  // namespace kobaru::testing
