// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The processors this process may run on (at least 1).
int processorCount();

}  // namespace platform
