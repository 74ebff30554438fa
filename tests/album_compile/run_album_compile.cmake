# Runs album_compile on an album it must refuse, and checks that it says why
# and writes nothing.
#   cmake -DCOMPILER=<album_compile> -DALBUM=<album.json> -DOUT=<out.cpp> -P run_album_compile.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE ${OUT})
execute_process(COMMAND ${COMPILER} ${ALBUM} ${OUT}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

set(expected "${ALBUM}: participants[0].caption: a lone UTF-16 surrogate cannot be compiled in\n")
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "album_compile exited with '${status}', expected 1; output:\n${output}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "album_compile printed:\n${output}\nexpected:\n${expected}")
endif()
if(EXISTS ${OUT})
    message(FATAL_ERROR "album_compile left ${OUT} behind")
endif()
