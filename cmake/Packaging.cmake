# Installation beyond the program itself, and the packages built from it.
# Only the zorvel target has an install() rule: the build-time tools, tests and
# benchmarks stay out of every package, and scripts/check-package.sh fails if
# anything else turns up in the .deb.

set(ZORVEL_APP_ID org.example.Zorvel)
set(ZORVEL_ICON_SIZES 16x16 32x32 48x48 64x64 128x128 256x256)
set(ZORVEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Files shipped with a version or date in them are made from templates here,
# so project() and the changelog stay the only places these are written.
set(ZORVEL_GENERATED_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
configure_file(${ZORVEL_PACKAGING_DIR}/${ZORVEL_APP_ID}.metainfo.xml.in
    ${ZORVEL_GENERATED_PACKAGING_DIR}/${ZORVEL_APP_ID}.metainfo.xml @ONLY)

if(UNIX AND NOT APPLE)
    # Freedesktop integration: menu entry, software-centre data and the icon
    # theme entries the desktop entry's Icon= key resolves against.
    install(FILES ${ZORVEL_PACKAGING_DIR}/${ZORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ZORVEL_GENERATED_PACKAGING_DIR}/${ZORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # Debian keeps a package's licence as its copyright file.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvel RENAME copyright)
    foreach(size IN LISTS ZORVEL_ICON_SIZES)
        install(FILES ${ZORVEL_PACKAGING_DIR}/icons/hicolor/${size}/apps/${ZORVEL_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
    endforeach()

    # The manual pages (English, Bulgarian) and the changelog, compressed as
    # Debian ships them: gzip -n leaves out the name and time that would make
    # every build's file differ. This is a native package (no separate
    # upstream source), so the changelog is changelog.gz.
    find_program(ZORVEL_GZIP gzip REQUIRED)
    function(zorvel_gzip_for_install source generated destination)
        if(source MATCHES "\\.in$")
            configure_file(${source} ${generated} @ONLY)
        else()
            configure_file(${source} ${generated} COPYONLY)
        endif()
        execute_process(COMMAND ${ZORVEL_GZIP} -n -9 -c ${generated}
            OUTPUT_FILE ${generated}.gz
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "gzip ${generated} failed: ${status}")
        endif()
        install(FILES ${generated}.gz DESTINATION ${destination})
    endfunction()
    zorvel_gzip_for_install(${ZORVEL_PACKAGING_DIR}/man/zorvel.1.in
        ${ZORVEL_GENERATED_PACKAGING_DIR}/man/zorvel.1 ${CMAKE_INSTALL_MANDIR}/man1)
    zorvel_gzip_for_install(${ZORVEL_PACKAGING_DIR}/man/bg/zorvel.1.in
        ${ZORVEL_GENERATED_PACKAGING_DIR}/man/bg/zorvel.1 ${CMAKE_INSTALL_MANDIR}/bg/man1)
    zorvel_gzip_for_install(${ZORVEL_CHANGELOG}
        ${ZORVEL_GENERATED_PACKAGING_DIR}/changelog ${CMAKE_INSTALL_DATADIR}/doc/zorvel)

    # A stripped program (cpack strips) also loses the compilers' version
    # notes in .comment, which only take up room.
    find_program(ZORVEL_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
    if(ZORVEL_OBJCOPY)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${ZORVEL_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zorvel\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()
endif()

if(APPLE)
    # Read when CMake writes the bundle's Info.plist at generate time, so they
    # can be set here, after the target was defined.
    set_target_properties(zorvel PROPERTIES
        MACOSX_BUNDLE_GUI_IDENTIFIER ${ZORVEL_APP_ID}
        MACOSX_BUNDLE_BUNDLE_NAME "ИТ - зорвел"
        MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_INFO_STRING "${PROJECT_DESCRIPTION}"
        MACOSX_BUNDLE_COPYRIGHT "Copyright Zorvel developers, MIT License")
endif()

set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VENDOR "Zorvel developers")
set(CPACK_PACKAGE_CONTACT "Zorvel developers <zorvel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "School class friendship album (ИТ - зорвел)")
# The .deb's extended description, after the summary line. Kept under 80
# columns a line: dpkg shows it as written. The package holds whichever album
# it was built with, so this, the metainfo and the manual pages speak of the
# class's album and name no number of questions or classmates
# (scripts/check-package.sh fails on one).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Zorvel presents the class's friendship album: the personal questions in it"
    "and each classmate's answers, with their pictures, favourite cartoon hero"
    "and favourite colour, and an archive of class photos by school year. The"
    "class's album is built into the program, which reads and writes no files.")
set(CPACK_STRIP_FILES ON)
# Folders are made with the builder's umask taken off whatever mode is asked
# for; before packing, every folder in the staging tree is given the usual
# rwxr-xr-x, so the package is the same whoever builds it.
set(ZORVEL_CPACK_FOLDER_MODES ${PROJECT_BINARY_DIR}/ZorvelCPackFolderModes.cmake)
file(WRITE ${ZORVEL_CPACK_FOLDER_MODES} [[
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        list(APPEND folders "${entry}")
    endif()
endforeach()
file(CHMOD ${folders} DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
]])
set(CPACK_PRE_BUILD_SCRIPTS ${ZORVEL_CPACK_FOLDER_MODES})
# The members of the .deb's outer ar archive carry the mode of the files cpack
# packed them from, umask again; afterwards each member's mode field (8
# characters, 40 bytes into its 60-byte header) is set to the 100644 that
# dpkg-deb writes.
set(ZORVEL_CPACK_MEMBER_MODES ${PROJECT_BINARY_DIR}/ZorvelCPackMemberModes.cmake)
file(WRITE ${ZORVEL_CPACK_MEMBER_MODES} [[
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" package_size)
    set(offset 8)
    while(offset LESS package_size)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_offset "${offset} + 40")
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E echo_append "100644  "
            COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
]])
set(CPACK_POST_BUILD_SCRIPTS ${ZORVEL_CPACK_MEMBER_MODES})
# Read by cpack when it runs: the package's file and member times are the
# source's time (see Reproducible.cmake), not the time it was packed.
set(ZORVEL_CPACK_PROJECT_CONFIG ${PROJECT_BINARY_DIR}/ZorvelCPackOptions.cmake)
file(CONFIGURE OUTPUT ${ZORVEL_CPACK_PROJECT_CONFIG} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "@ZORVEL_SOURCE_DATE_EPOCH@")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${ZORVEL_CPACK_PROJECT_CONFIG})
# The source package holds the repository, not local build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
# Escaped twice: the patterns pass through the generated CPack config file.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_PACKAGE_NAME zorvel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the library packages. The fonts are loaded by name
# at run time, which it cannot see: the window's captions are laid out for
# Liberation's metrics, and the answers' emoji are drawn in colour from Noto
# Color Emoji. CPack appends the computed dependencies to this list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-noto-color-emoji")

include(CPack)
