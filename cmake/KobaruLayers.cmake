# SPDX-License-Identifier: GPL-3.0-or-later
# Each library of the programs sees only the folders of its own layer and of
# the layers below it, so an include that crosses the layering the wrong way
# (core including a window, platform including the core) fails to build.
#
#   kobaru_layer(TARGET FOLDER...)
#
# makes a folder of links build/layers/TARGET/FOLDER -> the source FOLDER and
# gives it to TARGET and to whatever links TARGET, in place of the
# repository's root: headers stay included as "core/picture.h".
function(kobaru_layer target)
    set(view ${PROJECT_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${view})
endfunction()
