// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/core_pool.h"
#include "core/base/decode_policy.h"
#include "core/formats/photo_decoder.h"

namespace kobaru::testing {

// A pool of `cores` cores of the test's own and the decode policy that
// shares work out on it: which cores are spare is the test's, not the
// machine's.
class UseCores {
  public:
    explicit UseCores(int cores) : pool_(cores) { policy_.cores = &pool_; }
    UseCores(const UseCores&) = delete;
    UseCores& operator=(const UseCores&) = delete;

    CorePool& pool() { return pool_; }
    const DecodePolicy& policy() const { return policy_; }
    // `options` with this policy.
    DecodeOptions options(DecodeOptions options = {}) const {
        options.policy = policy_;
        return options;
    }

  protected:
    CorePool pool_;
    DecodePolicy policy_;
};

}  // namespace kobaru::testing
