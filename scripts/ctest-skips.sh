#!/usr/bin/env bash
# Prints every check that the last ctest run in BUILD_DIR skipped inside a
# test that passed as a whole (QTest's "SKIP   :" lines, the end-to-end
# scripts' "SKIP" lines), one line each, led by the test's name. ctest counts
# such a test as passed; scripts/test.sh counts and shows these instead.
#   scripts/ctest-skips.sh BUILD_DIR
log=${1:?usage: ctest-skips.sh BUILD_DIR}/Testing/Temporary/LastTest.log
[[ -f $log ]] || exit 0
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
     /^SKIP/ { sub(/^SKIP *:? */, ""); print name ": " $0 }' "$log"
