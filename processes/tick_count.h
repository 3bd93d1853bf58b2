// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started, wrapping at 2^32 like the
// counter that names temporary files elsewhere.
std::uint32_t tickCount();

}  // namespace platform
