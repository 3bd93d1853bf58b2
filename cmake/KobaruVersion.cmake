# The version (project(VERSION)) and the install layout reach the programs
# through one generated header, kobaru_version.h (target kobaru::version).
set(KOBARU_HELP_DIR ${CMAKE_INSTALL_DATADIR}/kobaru/help)
file(RELATIVE_PATH KOBARU_HELP_FROM_PROGRAMS
    /${CMAKE_INSTALL_BINDIR} /${KOBARU_HELP_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kobaru_version.h.in
    ${PROJECT_BINARY_DIR}/generated/kobaru_version.h @ONLY)

add_library(kobaru_version INTERFACE)
add_library(kobaru::version ALIAS kobaru_version)
target_include_directories(kobaru_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
