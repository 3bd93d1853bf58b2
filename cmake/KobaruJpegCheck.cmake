# SPDX-License-Identifier: GPL-3.0-or-later
# The encoder and decoder settings are those of the libjpeg 6.2 interface
# (Debian's libjpeg62-turbo). Another ABI would give other bytes.
include(CheckCSourceCompiles)
set(CMAKE_REQUIRED_INCLUDES ${JPEG_INCLUDE_DIRS})
check_c_source_compiles([=[
#include <stdio.h>
#include <jpeglib.h>
#if JPEG_LIB_VERSION != 62
#error "not the 6.2 interface"
#endif
int main(void) { return 0; }
]=] KOBARU_JPEG_IS_62)
unset(CMAKE_REQUIRED_INCLUDES)
if(NOT KOBARU_JPEG_IS_62)
    message(FATAL_ERROR "Kobaru needs libjpeg with the version 6.2 interface (libjpeg62-turbo-dev).")
endif()
