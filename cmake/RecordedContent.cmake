# cmake -DRECORD=<file> -DCHANGED=<file> -P RecordedContent.cmake
#
# A build step that reads files leaves RECORD behind: one line per file it
# read, "<SHA-256> <path>" ("missing <path>" for one it could not read); see
# libs/toolkit/include/toolkit/BuildDependencies.h. This hashes each of those
# files again and touches CHANGED when any of them differs from what RECORD
# says, so the step, which depends on CHANGED, runs again exactly when what it
# read has changed: a file copied in with an older modification time is still
# seen, and unchanged content leaves everything as it is. Which files a step
# reads is the step's own knowledge; nothing here knows what they hold.
# Without RECORD (the step has not run yet, and will) CHANGED is only made.
# Paths are only ever used quoted, never as CMake lists, so any file name is
# hashed as it is.

cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${CHANGED}")
    file(TOUCH "${CHANGED}")
endif()
if(NOT EXISTS "${RECORD}")
    return()
endif()

file(READ "${RECORD}" record)
set(changed FALSE)
while(NOT record STREQUAL "" AND NOT changed)
    string(FIND "${record}" "\n" end)
    if(end EQUAL -1)
        # A record cut short is not one the step wrote.
        set(changed TRUE)
        break()
    endif()
    string(SUBSTRING "${record}" 0 ${end} line)
    math(EXPR rest "${end} + 1")
    string(SUBSTRING "${record}" ${rest} -1 record)

    string(FIND "${line}" " " space)
    if(space LESS 1)
        set(changed TRUE)
        break()
    endif()
    string(SUBSTRING "${line}" 0 ${space} recorded)
    math(EXPR path_start "${space} + 1")
    string(SUBSTRING "${line}" ${path_start} -1 path)
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
        file(SHA256 "${path}" hash)
    else()
        set(hash missing)
    endif()
    if(NOT hash STREQUAL recorded)
        set(changed TRUE)
    endif()
endwhile()

if(changed)
    file(TOUCH "${CHANGED}")
endif()
