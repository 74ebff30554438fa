# Runs album_check the way the build does and compares its exit status and output.
#   cmake -DCHECKER=<album_check> -DALBUM=<album.json> [-DEXPECTED=<file>] -P run_album_check.cmake
# EXPECTED holds the exact output, with @ALBUM@ standing for the album path; without it the
# album must pass silently.
cmake_minimum_required(VERSION 3.25)

# The build may run on a machine with no display at all.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

execute_process(COMMAND ${CHECKER} ${ALBUM}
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
