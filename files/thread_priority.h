// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Lowers the calling thread's scheduling priority below the process's other
// threads for the rest of its life (it cannot be raised back without
// privilege), and so of the threads it starts from now on, so that a thread
// that must answer at once (a window's) is not kept waiting behind long
// computations on a machine whose every core they occupy. Best effort; call
// it only on a thread that ends with its work.
void lowerThisThreadsPriorityForGood();

}  // namespace platform
