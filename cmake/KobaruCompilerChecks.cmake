# SPDX-License-Identifier: GPL-3.0-or-later
# The conversion arithmetic is defined on the x87 extended format: a 64-bit
# significand with rounding to nearest. On x86 Linux `long double` is exactly
# that; anywhere else the results would differ, so the build stops here.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, "no extended precision");
int main() { return 0; }
]=] KOBARU_HAS_EXTENDED_LONG_DOUBLE)
if(NOT KOBARU_HAS_EXTENDED_LONG_DOUBLE)
    message(FATAL_ERROR "Kobaru needs a long double with a 64-bit significand (x86 extended precision).")
endif()

# Flags for code whose floating-point results must be reproducible bit for bit:
# no fused multiply-add behind our back, no fast-math.
set(KOBARU_EXACT_FP_FLAGS -ffp-contract=off -fno-fast-math)
