# Installs the build into PREFIX and fails unless the program, its menu entry, its icon, its manual
# page and every example map are there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    ${BINDIR}/trasa
    ${LIBDIR}/trasa/libtrasa_windows.so
    ${DATADIR}/applications/trasa.desktop
    ${DATADIR}/icons/hicolor/scalable/apps/trasa.svg
    ${MANUAL})
file(GLOB maps RELATIVE ${EXAMPLES_DIR} ${EXAMPLES_DIR}/*.txt)
foreach(map IN LISTS maps)
    list(APPEND expected ${DATADIR}/trasa/examples/${map})
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

file(STRINGS ${PREFIX}/${DATADIR}/applications/trasa.desktop exec REGEX "^Exec=")
# The file manager passes the file opened with the program.
if(NOT exec STREQUAL "Exec=trasa %f")
    message(FATAL_ERROR "the menu entry does not start trasa with the file: ${exec}")
endif()
file(STRINGS ${PREFIX}/${DATADIR}/applications/trasa.desktop types REGEX "^MimeType=")
if(NOT types MATCHES "[=;]text/plain")
    message(FATAL_ERROR "the menu entry does not offer to open text files: ${types}")
endif()
file(REMOVE_RECURSE ${PREFIX})
