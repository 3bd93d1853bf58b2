// SPDX-License-Identifier: GPL-3.0-or-later
// The picture kernels for the scalar level (flags in core/CMakeLists.txt).
#define KOBARU_KERNEL_SET scalar
#define KOBARU_KERNEL_VECTORS 0
#include "core/pixels/picture_kernels_body.h"
