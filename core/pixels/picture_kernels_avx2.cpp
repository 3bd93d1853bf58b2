// SPDX-License-Identifier: GPL-3.0-or-later
// The picture kernels for the avx2 level (flags in core/CMakeLists.txt).
#define KOBARU_KERNEL_SET avx2
#define KOBARU_KERNEL_VECTORS 1
#include "core/pixels/picture_kernels_body.h"
