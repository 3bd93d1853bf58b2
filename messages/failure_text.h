// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"

#include <QString>

namespace kobaru {

// The Japanese sentence the user reads for `failure`: what went wrong and
// why, as far as the cause tells, naming the file concerned once (as the
// user reads paths, a name that is not UTF-8 with "�").
QString failureText(const Failure& failure);

// Why the system refused (an errno), when it is a cause the user can act on;
// empty otherwise (the sentence then stands alone).
QString systemReason(int errorNumber);

}  // namespace kobaru
