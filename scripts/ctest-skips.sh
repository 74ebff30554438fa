#!/usr/bin/env bash
# Prints every check that the last ctest run in BUILD_DIR skipped inside a
# test (QTest's "SKIP   :" lines, the end-to-end scripts' "SKIP" lines), one
# line each, led by the test's name; the rows of one QTest function skipped
# for one reason make one line, with their number. ctest counts a test that
# skipped some checks as passed; scripts/test.sh counts and shows these.
#   scripts/ctest-skips.sh BUILD_DIR
log=${1:?usage: ctest-skips.sh BUILD_DIR}/Testing/Temporary/LastTest.log
[[ -f $log ]] || exit 0
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
     /^SKIP/ {
         sub(/^SKIP *:? */, "")
         rows = ""
         # Class::function(row) reason: the row is left out, and counted.
         if (match($0, /^[A-Za-z_][A-Za-z0-9_:]*\([^)]*\) /)) {
             function_ = substr($0, 1, index($0, "(") - 1)
             $0 = function_ " " substr($0, RLENGTH + 1)
             rows = "rows"
         }
         key = name ": " $0
         if (!(key in count)) order[++keys] = key
         count[key]++
         hasRows[key] = rows
     }
     END {
         for (k = 1; k <= keys; ++k) {
             key = order[k]
             if (hasRows[key] != "" && count[key] > 1) {
                 sub(/: /, ": (" count[key] " rows) ", key)
             }
             print key
         }
     }' "$log"
