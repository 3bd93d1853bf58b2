// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/batch_run.h"

#include <functional>

class QObject;

namespace kobaru {

// Runs `run` on a thread of its own, its user's calls carried over to the
// interface thread of `context`, and keeps handling the interface's events
// until it has ended: the windows move, repaint and take a cancel click
// while files are converted. Whatever the run throws ends it as failed
// (with the progress closed), so the caller's state is always restored.
BatchResult runInBackground(BatchRun& run, BatchUser& user, QObject* context);

// The same for any run: `run` is called on the run's thread with the
// carried user.
BatchResult runInBackground(const std::function<BatchResult(BatchUser&)>& run, BatchUser& user,
                            QObject* context);

}  // namespace kobaru
