# The version is set once, in project(); everything that shows one (the
# program, the .deb, the AppStream release, the Windows resource) takes it from
# there. The changelog's top entry names the release being built, so a version
# bump without a changelog entry, or the other way round, stops the configure.
#
# Sets, from the changelog's top entry:
#   ZORVEL_CHANGELOG             its path
#   ZORVEL_RELEASE_DATE          the entry's date, YYYY-MM-DD (for the metainfo)
#   ZORVEL_RELEASE_EPOCH         the entry's time in seconds since 1970 (UTC)

set(ZORVEL_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVEL_CHANGELOG})
file(STRINGS ${ZORVEL_CHANGELOG} zorvel_changelog_lines)

# Top entry: "zorvel (VERSION) DISTRIBUTION; urgency=..." ... " -- NAME <MAIL>  DATE".
set(zorvel_heading "")
set(zorvel_trailer "")
foreach(line IN LISTS zorvel_changelog_lines)
    if(NOT zorvel_heading AND line MATCHES "^[a-z]")
        set(zorvel_heading "${line}")
    elseif(zorvel_heading AND line MATCHES "^ -- ")
        set(zorvel_trailer "${line}")
        break()
    endif()
endforeach()

if(NOT zorvel_heading MATCHES "^zorvel \\(([^) ]+)\\) [a-z-]+; urgency=[a-z]+$")
    message(FATAL_ERROR "${ZORVEL_CHANGELOG}: the top entry does not start with "
        "'zorvel (VERSION) DISTRIBUTION; urgency=LEVEL': '${zorvel_heading}'")
endif()
set(zorvel_changelog_version ${CMAKE_MATCH_1})
if(NOT zorvel_changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${ZORVEL_CHANGELOG}: the top entry is for version "
        "${zorvel_changelog_version}, but project() says ${PROJECT_VERSION}. "
        "Add a changelog entry for ${PROJECT_VERSION} (or set project()'s VERSION to match).")
endif()

set(zorvel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT zorvel_trailer MATCHES
        "^ -- [^<]+<[^>]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "${ZORVEL_CHANGELOG}: the top entry does not end with "
        "' -- NAME <MAIL>  Www, DD Mmm YYYY HH:MM:SS +ZZZZ': '${zorvel_trailer}'")
endif()
set(zorvel_year ${CMAKE_MATCH_3})
set(zorvel_month_name ${CMAKE_MATCH_2})
set(zorvel_zone_sign ${CMAKE_MATCH_7})
# Two-digit fields without their leading zero (math(EXPR) would read 08 as
# octal). Copied out first: every regex operation resets CMAKE_MATCH_n.
set(zorvel_two_digit_fields
    day ${CMAKE_MATCH_1} hour ${CMAKE_MATCH_4} minute ${CMAKE_MATCH_5} second ${CMAKE_MATCH_6}
    zone_hours ${CMAKE_MATCH_8} zone_minutes ${CMAKE_MATCH_9})
while(zorvel_two_digit_fields)
    list(POP_FRONT zorvel_two_digit_fields field value)
    string(REGEX REPLACE "^0([0-9])" "\\1" zorvel_${field} "${value}")
endwhile()
list(FIND zorvel_months ${zorvel_month_name} zorvel_month)
if(zorvel_month LESS 0)
    message(FATAL_ERROR "${ZORVEL_CHANGELOG}: '${zorvel_month_name}' in the top entry's date is not a month")
endif()
math(EXPR zorvel_month "${zorvel_month} + 1")
math(EXPR zorvel_zone "${zorvel_zone_sign}(${zorvel_zone_hours} * 3600 + ${zorvel_zone_minutes} * 60)")

# Days since 1970-01-01 of a proleptic Gregorian date, counting years from
# March so that the leap day comes last (valid for years from 0 on).
if(zorvel_month LESS_EQUAL 2)
    math(EXPR zorvel_y "${zorvel_year} - 1")
    math(EXPR zorvel_m "${zorvel_month} + 9")
else()
    set(zorvel_y ${zorvel_year})
    math(EXPR zorvel_m "${zorvel_month} - 3")
endif()
math(EXPR zorvel_era "${zorvel_y} / 400")
math(EXPR zorvel_yoe "${zorvel_y} - ${zorvel_era} * 400")
math(EXPR zorvel_doy "(153 * ${zorvel_m} + 2) / 5 + ${zorvel_day} - 1")
math(EXPR zorvel_doe "${zorvel_yoe} * 365 + ${zorvel_yoe} / 4 - ${zorvel_yoe} / 100 + ${zorvel_doy}")
math(EXPR zorvel_days "${zorvel_era} * 146097 + ${zorvel_doe} - 719468")
# The entry's local time is UTC plus its zone offset.
math(EXPR ZORVEL_RELEASE_EPOCH
    "${zorvel_days} * 86400 + ${zorvel_hour} * 3600 + ${zorvel_minute} * 60 + ${zorvel_second} - ${zorvel_zone}")

# The calendar date as written in the entry, in its own time zone.
if(zorvel_month LESS 10)
    set(zorvel_month 0${zorvel_month})
endif()
if(zorvel_day LESS 10)
    set(zorvel_day 0${zorvel_day})
endif()
set(ZORVEL_RELEASE_DATE ${zorvel_year}-${zorvel_month}-${zorvel_day})
