// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"

#include <optional>

namespace kobaru {

// The one place that says what an exception escaping a piece of work means,
// for every thread that runs work for someone else (the conversion workers,
// the window's batch and its background decodes): nothing may escape such a
// thread, and everything becomes a failure the user is told about. Call it
// only inside a catch block; it answers nothing for a stop request
// (ConversionStopped), which is no failure.
std::optional<Failure> caughtFailure();

}  // namespace kobaru
