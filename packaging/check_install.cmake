# Installs the build into PREFIX, stripped as the package is, and fails unless every file arrives,
# nothing else does, and the menu entry, the metainfo, the icons and the manual pages say what
# they should. The copyright and the changelog come from debian/ in the package.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(failures "")
macro(fail text)
    string(APPEND failures "\n${text}")
endmacro()

# Reads an installed text file, through gzip when the build compressed it.
function(read_installed variable file)
    if(GZIP)
        execute_process(COMMAND ${GZIP} -dc ${PREFIX}/${file}.gz OUTPUT_VARIABLE text
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            set(text "")
        endif()
    elseif(EXISTS ${PREFIX}/${file})
        file(READ ${PREFIX}/${file} text)
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(gz "")
if(GZIP)
    set(gz .gz)
endif()
set(desktop ${DATADIR}/applications/trasa.desktop)
set(metainfo ${DATADIR}/metainfo/${APPSTREAM_ID}.metainfo.xml)
set(expected
    ${BINDIR}/trasa
    ${desktop}
    ${metainfo}
    ${DATADIR}/icons/hicolor/scalable/apps/trasa.svg
    ${MANDIR}/man1/trasa.1${gz}
    ${MANDIR}/cs/man1/trasa.1${gz}
    ${DATADIR}/bash-completion/completions/trasa
    ${DOCDIR}/guide.md
    ${DOCDIR}/navod.md
    ${DOCDIR}/form1.png
    ${DOCDIR}/form2.png
    ${DOCDIR}/open-dialog.png
    ${DOCDIR}/font-dialog.png)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/trasa.png)
endforeach()
file(GLOB maps RELATIVE ${EXAMPLES_DIR} ${EXAMPLES_DIR}/*.txt)
foreach(map IN LISTS maps)
    list(APPEND expected ${DOCDIR}/examples/${map})
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# Nothing else: the program is one executable.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(REMOVE_ITEM installed ${expected})
if(installed)
    message(FATAL_ERROR "installed but not expected: ${installed}")
endif()

# The installed program finds its libraries where the system keeps them, never by a path of its own.
if(READELF)
    execute_process(COMMAND ${READELF} -d ${PREFIX}/${BINDIR}/trasa OUTPUT_VARIABLE dynamic)
    if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
        fail("the installed program has ${CMAKE_MATCH_0}")
    endif()
endif()

# The menu entry: English keys with Czech variants, started with the file it opens, and no claim on
# a file type, so that installing it changes no one's default program.
file(STRINGS ${PREFIX}/${desktop} entry)
set(keys)
foreach(line IN LISTS entry)
    if(line MATCHES "^([A-Za-z]+(\\[[a-z]+\\])?)=(.*)$")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" key)
        list(APPEND keys ${key})
        set(key_${key} "${CMAKE_MATCH_3}")
    endif()
endforeach()
foreach(pair "Exec=trasa %f" "TryExec=trasa" "Icon=trasa" "Name=Trasa" "Type=Application")
    string(REGEX MATCH "^[^=]+" key "${pair}")
    if(NOT "${key}=${key_${key}}" STREQUAL pair)
        fail("the menu entry has ${key}=${key_${key}}, not ${pair}")
    endif()
endforeach()
if("MimeType" IN_LIST keys)
    fail("the menu entry claims file types: ${key_MimeType}")
endif()
if(NOT key_Categories MATCHES "^Qt;(.*;)?Education;")
    fail("the menu entry's categories: ${key_Categories}")
endif()
foreach(key GenericName Comment Keywords)
    if(NOT key_${key} MATCHES "^[ -~]+$")
        fail("the menu entry's ${key} is not plain English: ${key_${key}}")
    endif()
    if(NOT "${key}_cs_" IN_LIST keys OR "${key_${key}_cs_}" STREQUAL "${key_${key}}")
        fail("the menu entry has no Czech ${key}")
    endif()
endforeach()

# The metainfo names this program, its menu entry and its binary, in both languages.
file(READ ${PREFIX}/${metainfo} xml)
foreach(part
        "<id>${APPSTREAM_ID}</id>"
        "<launchable type=\"desktop-id\">trasa.desktop</launchable>"
        "<binary>trasa</binary>"
        "<summary>[^<]+</summary>"
        "<summary xml:lang=\"cs\">[^<]+</summary>"
        "<p xml:lang=\"cs\">"
        "<image type=\"source\" width=\"[0-9]+\" height=\"[0-9]+\">https://[^<]+\\.png</image>"
        "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\"/>")
    if(NOT xml MATCHES "${part}")
        fail("the metainfo lacks ${part}")
    endif()
endforeach()

# Each icon is a PNG of the size its folder names.
foreach(size IN LISTS ICON_SIZES)
    set(icon ${DATADIR}/icons/hicolor/${size}x${size}/apps/trasa.png)
    file(READ ${PREFIX}/${icon} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        fail("${icon} is not a ${size} x ${size} PNG: ${width} x ${height}")
    endif()
endforeach()

# Both manual pages: this version and date, the installed examples, the window's default files,
# and every option that --help lists.
execute_process(COMMAND ${PREFIX}/${BINDIR}/trasa --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
# A bracket would hold the list together; it only ever opens an optional part.
string(REPLACE "[" " " options " ${help}")
string(REGEX MATCHALL "[ ,]--?[a-z][-a-z]*" options "${options}")
list(TRANSFORM options REPLACE "^[ ,](.*)" "\\1")
list(REMOVE_DUPLICATES options)
if(NOT result EQUAL 0 OR NOT "--batch" IN_LIST options)
    fail("trasa --help failed (${result}): ${help}")
endif()
foreach(page man1/trasa.1 cs/man1/trasa.1)
    read_installed(manual ${MANDIR}/${page})
    set(parts
        "\n\\.TH TRASA 1 ${RELEASE_DATE} \"trasa ${VERSION}\" "
        "\n\\.I ${FULL_EXAMPLES_DIR}/\n"
        "\n\\.IR C:\\\\e02\\\\emapa01\\.txt \", \" C:\\\\e02\\\\ea\\.txt\n")
    foreach(option IN LISTS options)
        string(REPLACE "-" "\\\\-" option "${option}")
        list(APPEND parts "${option}")
    endforeach()
    foreach(part IN LISTS parts)
        if(NOT "\n${manual}" MATCHES "${part}")
            fail("${page} lacks ${part}")
        endif()
    endforeach()
endforeach()

# The bash completion offers every long option and -j; Qt's options have one dash.
file(READ ${PREFIX}/${DATADIR}/bash-completion/completions/trasa completion)
foreach(option IN LISTS options)
    if(option MATCHES "^(--.*|-j)$"
            AND NOT completion MATCHES "[ ']${option}[ \n']")
        fail("the bash completion lacks ${option}")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE ${PREFIX})
