# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with (the flags of dpkg-buildflags with
# hardening=+all that gcc on Debian 12 does not apply by itself), for the
# package and every other build alike: stack protection, checked copies of
# the C library's buffer functions, and a relocation table that is resolved
# at start and then made read-only.
#
# _FORTIFY_SOURCE needs an optimising build (glibc warns at -O0, so a Debug
# build goes without it) and is left out under the sanitizers: their checks
# replace it, and the checked functions would hide calls from them.
add_compile_options(-fstack-protector-strong)

string(FIND "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" "-fsanitize" sanitizer_flag)
if(sanitizer_flag EQUAL -1 AND NOT KOBARU_BUILD_FUZZ)
    # -U first: some compilers define it already, and a second definition warns.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
unset(sanitizer_flag)

add_link_options(-Wl,-z,relro -Wl,-z,now)
# Programs are position-independent executables (address randomisation).
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
