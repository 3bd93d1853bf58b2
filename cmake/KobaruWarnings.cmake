# SPDX-License-Identifier: GPL-3.0-or-later
add_library(kobaru_warnings INTERFACE)
add_library(kobaru::warnings ALIAS kobaru_warnings)
target_compile_options(kobaru_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wshadow=local>
    # The resampler's vector helpers are inlined; their calling convention is never used.
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-psabi>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
if(KOBARU_WERROR)
    target_compile_options(kobaru_warnings INTERFACE -Werror)
endif()
