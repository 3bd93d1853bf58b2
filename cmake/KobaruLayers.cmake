# SPDX-License-Identifier: GPL-3.0-or-later
# Each library of the programs sees only the folders of its own layer and of
# the layers below it, so an include that crosses the layering the wrong way
# (core including a window, platform including the core) fails to build. The
# folder of links cannot stop an include written from the including file's
# folder ("../ui/forms.h"): before the library is compiled, every include of
# its folder is checked against the same layers (KobaruIncludeCheck.cmake),
# and the build stops with the rule and the includes that break it.
#
#   kobaru_layer(TARGET FOLDER...)
#
# makes a folder of links build/layers/TARGET/FOLDER -> the source FOLDER and
# gives it to TARGET and to whatever links TARGET, in place of the
# repository's root: headers stay included as "core/base/picture.h". A
# FOLDER may be a family inside a folder ("core/base"): the library then sees
# that family and not its neighbours, while a layer naming the whole folder
# ("core") sees all of them.
function(kobaru_layer target)
    set(view ${PROJECT_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${view}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${view})

    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB checked CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp ${folder}/*.c)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
    string(REPLACE ";" "," layers "${ARGN}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder}
                -DLAYERS=${layers} -DSTAMP=${stamp}
                -P ${PROJECT_SOURCE_DIR}/cmake/KobaruIncludeCheck.cmake
        DEPENDS ${checked} ${PROJECT_SOURCE_DIR}/cmake/KobaruIncludeCheck.cmake
        COMMENT "Checking the includes of ${target} against its layers"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()
