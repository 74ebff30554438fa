# Runs album_check the way the build does and compares its exit status and output.
#   cmake -DCHECKER=<album_check> -DALBUM=<album.json> [-DEXPECTED=<file>] [-DSCRATCH=<folder>]
#         -P run_album_check.cmake
# EXPECTED holds the exact output, with @ALBUM@ standing for the album path; without it the
# album must pass silently. With SCRATCH the build's --record and --depfile are asked for in
# that folder: an album that passes must be recorded as album.json and each picture it names,
# once, hashed as cmake/RecordedContent.cmake hashes them, and one that fails not at all.
cmake_minimum_required(VERSION 3.25)

# The build may run on a machine with no display at all.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

set(record_options "")
if(DEFINED SCRATCH)
    file(REMOVE_RECURSE "${SCRATCH}")
    set(record_options --record "${SCRATCH}/album.record" --depfile "${SCRATCH}/album.d")
endif()

execute_process(COMMAND ${CHECKER} ${record_options} ${ALBUM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(DEFINED EXPECTED)
    file(READ ${EXPECTED} expected)
    string(REPLACE "@ALBUM@" "${ALBUM}" expected "${expected}")
    set(expectedStatus 1)
else()
    set(expected "")
    set(expectedStatus 0)
endif()

if(NOT status STREQUAL expectedStatus)
    message(FATAL_ERROR "album_check exited with '${status}', expected ${expectedStatus}; output:\n${output}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "album_check printed:\n${output}\nexpected:\n${expected}")
endif()

if(DEFINED SCRATCH)
    if(DEFINED EXPECTED)
        if(EXISTS "${SCRATCH}/album.record" OR EXISTS "${SCRATCH}/album.d")
            message(FATAL_ERROR "album_check recorded an album that failed")
        endif()
        return()
    endif()
    get_filename_component(folder "${ALBUM}" DIRECTORY)
    set(expected_record "")
    set(expected_depfile "${SCRATCH}/album.record:")
    foreach(file "${ALBUM}" "${folder}/pictures/photo.jpg" "${folder}/pictures/hero.jpg")
        file(SHA256 "${file}" hash)
        string(APPEND expected_record "${hash} ${file}\n")
        string(APPEND expected_depfile " \\\n  ${file}")
    endforeach()
    file(READ "${SCRATCH}/album.record" record)
    if(NOT record STREQUAL expected_record)
        message(FATAL_ERROR "album_check recorded:\n${record}\nexpected:\n${expected_record}")
    endif()
    file(READ "${SCRATCH}/album.d" depfile)
    if(NOT depfile STREQUAL "${expected_depfile}\n")
        message(FATAL_ERROR "album_check's depfile:\n${depfile}\nexpected:\n${expected_depfile}")
    endif()
endif()
