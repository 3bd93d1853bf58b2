# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an include that leaves a library's layers:
#
#   cmake -DROOT=<repository> -DFOLDER=<library folder> -DLAYERS=core,platform
#         [-DSTAMP=<file to touch>] -P KobaruIncludeCheck.cmake
#
# Every "..." include of the files in FOLDER (its sources and headers, not
# its sub-folders' libraries) must name a file of one of LAYERS, whether it is
# written from the root ("core/picture.h"), from the including file's folder
# ("picture.h") or with a way up ("../ui/forms.h"): the folder of links that
# kobaru_layer gives a library stops only the first form. A layer may be a
# family inside a folder ("core/base"): then only that family's files pass.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" LAYERS "${LAYERS}")
file(GLOB sources "${FOLDER}/*.h" "${FOLDER}/*.cpp" "${FOLDER}/*.c")
file(RELATIVE_PATH library "${ROOT}" "${FOLDER}")
string(REPLACE ";" ", " allowed "${LAYERS}")
set(refused "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(here "${source}" DIRECTORY)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
        # Where the compiler looks first: beside the including file.
        get_filename_component(beside "${here}/${name}" ABSOLUTE)
        if(EXISTS "${beside}")
            file(RELATIVE_PATH inside "${ROOT}" "${beside}")
        elseif(name MATCHES "/")
            set(inside "${name}")
        else()
            continue()  # a generated header (the version, Qt's moc files)
        endif()
        string(REGEX REPLACE "/.*" "" folder_of "${inside}")
        set(within FALSE)
        foreach(layer IN LISTS LAYERS)
            string(LENGTH "${layer}/" length)
            string(SUBSTRING "${inside}" 0 ${length} start)
            if(start STREQUAL "${layer}/")
                set(within TRUE)
            endif()
        endforeach()
        if(inside MATCHES "^\\.\\." OR (IS_DIRECTORY "${ROOT}/${folder_of}" AND NOT within))
            string(APPEND refused "\n  ${shown}: #include \"${name}\" (${inside})")
        endif()
    endforeach()
endforeach()
if(refused)
    message(FATAL_ERROR "The layer rule: the files of ${library}/ may include only the "
                        "layers ${allowed}; these includes leave them:${refused}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
