# SPDX-License-Identifier: GPL-3.0-or-later
# The version (project(VERSION)) and the install layout reach the programs
# through one generated header, kobaru_version.h (target kobaru::version).
# The application's id: its desktop entry's and AppStream metadata's name.
set(KOBARU_APP_ID example.tessaline.kobaru)
set(KOBARU_HELP_DIR ${CMAKE_INSTALL_DATADIR}/kobaru/help)
file(RELATIVE_PATH KOBARU_HELP_FROM_PROGRAMS
    /${CMAKE_INSTALL_BINDIR} /${KOBARU_HELP_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kobaru_version.h.in
    ${PROJECT_BINARY_DIR}/generated/kobaru_version.h @ONLY)

add_library(kobaru_version INTERFACE)
add_library(kobaru::version ALIAS kobaru_version)
target_include_directories(kobaru_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# The release date (KOBARU_RELEASE_DATE, beside project()) as the Debian
# changelog writes it: KOBARU_RELEASE_DATE_RFC2822, "Wed, 16 Dec 2026 00:00:00 +0000".
if(NOT KOBARU_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "KOBARU_RELEASE_DATE must be YYYY-MM-DD, not '${KOBARU_RELEASE_DATE}'")
endif()
math(EXPR release_year "${CMAKE_MATCH_1}")
math(EXPR release_month "${CMAKE_MATCH_2}")
math(EXPR release_day "${CMAKE_MATCH_3}")
# The weekday by Sakamoto's method (0 is Sunday).
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR month_index "${release_month} - 1")
list(GET month_offsets ${month_index} month_offset)
set(y ${release_year})
if(release_month LESS 3)
    math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${release_day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
list(GET months ${month_index} month_name)
set(KOBARU_RELEASE_DATE_RFC2822
    "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${release_year} 00:00:00 +0000")
unset(y)
