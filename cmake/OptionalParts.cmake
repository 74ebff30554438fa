# The parts of the build that only some users need, each built where what it needs is found.
# A part that is wanted (its option on, the default) but cannot be built says so in one line
# and is left out; the program builds either way. Each function sets <PART>_BUILT for the
# rest of the configure.

# album_pdf: cairo (with its PDF and FreeType surfaces), Pango on cairo, HarfBuzz, FreeType
# and qpdf, through pkg-config.
# Defines PkgConfig::ZORVEL_PDF_LIBS; sets ZORVEL_PDF_BUILT.
function(zorvel_find_pdf_libraries)
    set(ZORVEL_PDF_BUILT OFF PARENT_SCOPE)
    if(NOT ZORVEL_PDF)
        return()
    endif()
    set(modules cairo-pdf cairo-ft pangocairo harfbuzz freetype2 libqpdf)
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(ZORVEL_PDF_LIBS QUIET IMPORTED_TARGET GLOBAL ${modules})
    endif()
    if(ZORVEL_PDF_LIBS_FOUND)
        set(ZORVEL_PDF_BUILT ON PARENT_SCOPE)
        return()
    endif()
    if(NOT PkgConfig_FOUND)
        # Without pkg-config none of the libraries can be looked for.
        list(JOIN modules ", " modules)
        set(reason "pkg-config not found, with which ${modules} are looked for")
    else()
        set(missing)
        foreach(module IN LISTS modules)
            pkg_check_modules(ZORVEL_PDF_${module} QUIET ${module})
            if(NOT ZORVEL_PDF_${module}_FOUND)
                list(APPEND missing ${module})
            endif()
        endforeach()
        list(JOIN missing ", " missing)
        set(reason "${missing} not found")
    endif()
    message(NOTICE "album_pdf is left out: ${reason} (scripts/setup.sh --pdf installs what it "
        "needs; -DZORVEL_PDF=OFF says nothing)")
endfunction()

# The Wayland size code (src/ui/WaylandSize.h): Qt's private Gui headers, libwayland-client,
# wayland-scanner and the xdg-shell protocol. Only Qt before 6.9 needs it: Qt's own Wayland
# client then bounds every size the compositor configures by the window's maximum, so a
# fixed-size window answers a maximize with its old size and the compositor ends the
# connection, and it announces its limits without the frame it draws. Later releases take
# the configured size and count the frame (a change made in the 6.7 and 6.8 cycles).
# Defines PkgConfig::ZORVEL_WAYLAND_CLIENT; sets ZORVEL_WAYLAND_SIZE_BUILT and, when built,
# ZORVEL_XDG_SHELL_XML and ZORVEL_WAYLAND_SCANNER.
function(zorvel_find_wayland_size_libraries)
    set(ZORVEL_WAYLAND_SIZE_BUILT OFF PARENT_SCOPE)
    if(NOT ZORVEL_WAYLAND_SIZE OR NOT UNIX OR APPLE)
        return()
    endif()
    if(Qt6Gui_VERSION VERSION_GREATER_EQUAL 6.9)
        message(STATUS "Qt ${Qt6Gui_VERSION} keeps a fixed-size window's size on Wayland "
            "itself: the Wayland size code is not needed")
        return()
    endif()
    set(missing)
    # Qt 6.4 defines Qt6::GuiPrivate with Gui, whether or not its headers are installed; from
    # Qt 6.10 it is a package of its own.
    if(NOT TARGET Qt6::GuiPrivate)
        find_package(Qt6 QUIET COMPONENTS GuiPrivate)
    endif()
    if(TARGET Qt6::GuiPrivate)
        get_target_property(privateIncludes Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
        find_path(ZORVEL_QT_GUI_PRIVATE_INCLUDE qpa/qplatformnativeinterface.h
            PATHS ${privateIncludes} NO_DEFAULT_PATH)
    endif()
    if(NOT ZORVEL_QT_GUI_PRIVATE_INCLUDE)
        list(APPEND missing "Qt's private Gui headers (qt6-base-private-dev)")
    endif()
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(ZORVEL_WAYLAND_CLIENT QUIET IMPORTED_TARGET GLOBAL wayland-client)
        pkg_get_variable(protocols wayland-protocols pkgdatadir)
    endif()
    if(NOT ZORVEL_WAYLAND_CLIENT_FOUND)
        list(APPEND missing "libwayland-client (libwayland-dev)")
    endif()
    set(xdgShell ${protocols}/stable/xdg-shell/xdg-shell.xml)
    if(NOT protocols OR NOT EXISTS ${xdgShell})
        list(APPEND missing "xdg-shell.xml (wayland-protocols)")
    endif()
    find_program(ZORVEL_WAYLAND_SCANNER wayland-scanner)
    if(NOT ZORVEL_WAYLAND_SCANNER)
        list(APPEND missing "wayland-scanner (libwayland-dev)")
    endif()
    if(missing)
        list(JOIN missing ", " missing)
        message(NOTICE "The Wayland size code is left out, no ${missing}: under Qt "
            "${Qt6Gui_VERSION} with its Wayland plugin (qt6-wayland), a compositor that maximizes "
            "the window ends the program (scripts/setup.sh installs what it needs there)")
        return()
    endif()
    set(ZORVEL_WAYLAND_SIZE_BUILT ON PARENT_SCOPE)
    set(ZORVEL_XDG_SHELL_XML ${xdgShell} PARENT_SCOPE)
endfunction()

# album_web: libzip writes the zip sent to the class, found through pkg-config.
# Defines PkgConfig::ZORVEL_ZIP; sets ZORVEL_WEB_BUILT.
function(zorvel_find_web_libraries)
    set(ZORVEL_WEB_BUILT OFF PARENT_SCOPE)
    if(NOT ZORVEL_WEB)
        return()
    endif()
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(ZORVEL_ZIP QUIET IMPORTED_TARGET GLOBAL libzip)
    endif()
    if(ZORVEL_ZIP_FOUND)
        set(ZORVEL_WEB_BUILT ON PARENT_SCOPE)
        return()
    endif()
    if(PkgConfig_FOUND)
        set(reason "libzip not found")
    else()
        set(reason "pkg-config not found, with which libzip is looked for")
    endif()
    message(NOTICE "album_web is left out: ${reason} (scripts/setup.sh --web installs what it "
        "needs; -DZORVEL_WEB=OFF says nothing)")
endfunction()
