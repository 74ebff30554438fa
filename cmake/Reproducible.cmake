# The same source gives the same program and the same .deb, wherever and
# whenever it is built (https://reproducible-builds.org):
#  - one time stands for the source, SOURCE_DATE_EPOCH: taken from the
#    environment when set, else the last commit's time in a git checkout, else
#    the changelog's top entry. Compiled-in resources carry it as their
#    modification time (rcc reads it) and the .deb's files and archive members
#    carry it (cpack reads it, see Packaging.cmake);
#  - no build or source path ends up in what is compiled (-ffile-prefix-map);
#  - compressed files are written without a name or time (gzip -n);
#  - installed folders get fixed permissions, whatever the builder's umask.
#
# Needs Version.cmake first (ZORVEL_RELEASE_EPOCH). Sets ZORVEL_SOURCE_DATE_EPOCH.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ZORVEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(zorvel_epoch_origin "the environment")
else()
    set(ZORVEL_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(Git_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE ZORVEL_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE zorvel_git_status
            ERROR_QUIET)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE zorvel_git_dir
            OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        if(zorvel_git_status EQUAL 0 AND EXISTS ${zorvel_git_dir}/logs/HEAD)
            # A commit, merge or checkout moves HEAD and writes its log: look
            # again then, so an incremental build matches a fresh one.
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                ${zorvel_git_dir}/logs/HEAD)
        endif()
        set(zorvel_epoch_origin "the last commit")
    endif()
    if(NOT ZORVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(ZORVEL_SOURCE_DATE_EPOCH ${ZORVEL_RELEASE_EPOCH})
        set(zorvel_epoch_origin "the changelog")
    endif()
endif()
if(NOT ZORVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${ZORVEL_SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
message(STATUS "SOURCE_DATE_EPOCH ${ZORVEL_SOURCE_DATE_EPOCH}, from ${zorvel_epoch_origin}")

# Every custom command (rcc among them) runs with it. Qt's resource rules give
# no other way to hand rcc an environment.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZORVEL_SOURCE_DATE_EPOCH}")

# Read by every install() rule made after this, so it comes before them all.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(NOT MSVC)
    # Both trees read as ".". The compiler tries the map given last first, so
    # a binary tree inside the source tree is mapped as itself. Not in Debug
    # builds, where a debugger should find the sources without being told.
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-ffile-prefix-map=/a=/b ZORVEL_CXX_HAS_FILE_PREFIX_MAP)
    if(ZORVEL_CXX_HAS_FILE_PREFIX_MAP)
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                            "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
    endif()
endif()
