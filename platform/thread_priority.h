// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Gives the calling thread, and the threads it starts from now on, a lower
// scheduling priority than the process's other threads, so that a thread
// that must answer at once (a window's) is not kept waiting behind long
// computations on a machine whose every core they occupy. Best effort.
void yieldToOtherThreads();

}  // namespace platform
