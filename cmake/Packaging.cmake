# Installation beyond the program itself, and the packages built from it.
# Only the zorvel target has an install() rule: the build-time tools, tests and
# benchmarks stay out of every package, and scripts/check-package.sh fails if
# anything else turns up in the .deb.

set(ZORVEL_APP_ID org.example.Zorvel)
set(ZORVEL_ICON_SIZES 16x16 32x32 48x48 64x64 128x128 256x256)
set(ZORVEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(UNIX AND NOT APPLE)
    # Freedesktop integration: menu entry, software-centre data and the icon
    # theme entries the desktop entry's Icon= key resolves against.
    install(FILES ${ZORVEL_PACKAGING_DIR}/${ZORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ZORVEL_PACKAGING_DIR}/${ZORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # Debian keeps a package's licence as its copyright file.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvel RENAME copyright)
    foreach(size IN LISTS ZORVEL_ICON_SIZES)
        install(FILES ${ZORVEL_PACKAGING_DIR}/icons/hicolor/${size}/apps/${ZORVEL_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
    endforeach()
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
# columns a line: dpkg shows it as written.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Zorvel presents a school class's friendship album: fourteen personal"
    "questions answered by each of 26 classmates, with their pictures, favourite"
    "cartoon hero and favourite colour, and an archive of class photos by school"
    "year. The whole album is built into the program, which reads and writes no"
    "files.")
set(CPACK_STRIP_FILES ON)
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
# dpkg-shlibdeps works out the library packages. The font is loaded by name at
# run time, which it cannot see; the window's captions are laid out for its
# metrics. CPack appends the computed dependencies to this list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)

include(CPack)
