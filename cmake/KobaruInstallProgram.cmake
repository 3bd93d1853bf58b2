# SPDX-License-Identifier: GPL-3.0-or-later
# kobaru_install_program(TARGET COMPONENT)
#
# Installs the program TARGET to the programs folder. A stripped install
# ("cmake --install --strip", the Debian package) also drops the sections
# that only say which compiler made the program (.comment, .note), as
# Debian's own packaging tools do: strip alone keeps them.
function(kobaru_install_program target component)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    if(CMAKE_OBJCOPY)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\"
                    --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()" COMPONENT ${component})
    endif()
endfunction()
