// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace kobaru {

// A way out of one of the program's windows for tests: while an override of
// this kind lives, the window is not shown and `Handler` answers instead.
// Overrides nest; each gives the previous handler back when it ends. `Tag`
// keeps kinds with the same handler type apart.
template <typename Tag, typename Handler>
class ScopedOverride {
  public:
    explicit ScopedOverride(Handler handler) : previous(std::move(current())) {
        current() = std::move(handler);
    }
    ~ScopedOverride() { current() = std::move(previous); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

    // The handler in force; empty when the window is to be shown.
    static Handler& current() {
        static Handler handler;
        return handler;
    }

  private:
    Handler previous;
};

}  // namespace kobaru
