// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tiff_decoder.h"

#include <gtest/gtest.h>
