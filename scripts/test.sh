#!/usr/bin/env bash
# Sets everything up, including what the tests use, builds, and runs every test:
# ctest in ./build (the unit and widget tests offscreen, then the end-to-end
# runs in real X servers, the album tests on programs built with other
# albums among them), then the stages that build trees of their own: the
# package, two builds compared bit for bit, and the stress run under the
# sanitizers. Prints each stage's time and ends with a summary: stages and
# tests passed, failed and skipped, and every check skipped inside a test
# that passed, with its reason. Exits non-zero if anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh --tests || exit 1
echo "=== set up and built in $((SECONDS - started)) s"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
stagesPassed=0
stagesFailed=0
testsPassed=0
testsFailed=0
testsSkipped=()
checksSkipped=()
times=()

stage() {
    local name=$1 stageStarted=$SECONDS
    shift
    echo "=== $name"
    if "$@"; then
        stagesPassed=$((stagesPassed + 1))
        times+=("$name: $((SECONDS - stageStarted)) s")
    else
        echo "=== $name FAILED"
        stagesFailed=$((stagesFailed + 1))
        times+=("$name: $((SECONDS - stageStarted)) s, FAILED")
    fi
}

# One ctest run over ./build; its tests are counted one by one. A test that
# exits 77 is reported by ctest as skipped; a check skipped inside a test that
# passed (QTest's QSKIP, an end-to-end script's SKIP line) is listed too.
tests() {
    ctest --test-dir build --output-on-failure --parallel 2 "$@" | tee "$log"
    local status=${PIPESTATUS[0]} line name
    while IFS= read -r line; do
        name=${line#*: }
        name=${name%% *}
        case $line in
        *" Passed "*) testsPassed=$((testsPassed + 1)) ;;
        *"***Skipped "*) testsSkipped+=("$name") ;;
        *) testsFailed=$((testsFailed + 1)) ;;
        esac
    done < <(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
    mapfile -t -O "${#checksSkipped[@]}" checksSkipped < <(scripts/ctest-skips.sh build)
    return "$status"
}

stage "unit and widget tests (ctest -LE e2e)" tests -LE e2e
stage "end-to-end runs and other albums (ctest -L e2e)" tests -L e2e
# A stage that has gone missing counts as failed, not as passed.
for script in scripts/check-package.sh scripts/check-reproducible.sh scripts/stress.sh; do
    stage "$script" bash "$script"
done

echo "=== times"
printf '  %s\n' "${times[@]}"
if ((${#testsSkipped[@]} + ${#checksSkipped[@]})); then
    echo "=== skipped"
    for name in "${testsSkipped[@]}"; do echo "  test $name"; done
    for check in "${checksSkipped[@]}"; do echo "  check in $check"; done
fi
echo "stages: $stagesPassed passed, $stagesFailed failed; tests: $testsPassed passed," \
    "$testsFailed failed, ${#testsSkipped[@]} skipped, ${#checksSkipped[@]} checks skipped" \
    "inside passing tests; $((SECONDS - started)) s"
((stagesFailed == 0 && testsFailed == 0))
