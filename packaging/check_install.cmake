# Installs the build into PREFIX and fails unless the program, its menu entry, its icon and every
# example map are there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    ${BINDIR}/trasa
    ${DATADIR}/applications/trasa.desktop
    ${DATADIR}/icons/hicolor/scalable/apps/trasa.svg)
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
if(NOT exec STREQUAL "Exec=trasa")
    message(FATAL_ERROR "the menu entry does not start trasa: ${exec}")
endif()
file(REMOVE_RECURSE ${PREFIX})
