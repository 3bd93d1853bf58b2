// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/stop_flag.h"

namespace kobaru::cli {

// Ctrl+C (SIGINT) as the cancel button of a run: the first one stops the
// run (the files in work end between scans and rows) and wakes a waiting
// question at once; a second one ends the program at once.
void installInterruptHandler();

// Whether Ctrl+C has been pressed since the handler was installed.
bool interruptRequested();

// Raised by Ctrl+C too: the conversions in work stop at once.
const StopFlag& interruptStop();

// A descriptor that becomes readable when Ctrl+C is pressed, for waiting on
// input and on Ctrl+C together (-1 before installInterruptHandler()).
int interruptWakeDescriptor();

}  // namespace kobaru::cli
