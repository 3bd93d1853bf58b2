// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

// The conversion arithmetic is defined on the x87 extended format: every
// intermediate result of an expression is rounded to a 64-bit significand,
// rounding to nearest with ties to even. `long double` is that format on x86;
// code that depends on it includes this header.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Kobaru's arithmetic needs long double with a 64-bit significand");
static_assert(std::numeric_limits<long double>::is_iec559);

namespace kobaru {

using Extended = long double;

}  // namespace kobaru
