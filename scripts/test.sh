#!/usr/bin/env bash
# Sets everything up, including what the tests use, builds, and runs every test:
# the style check, ctest in ./build (the unit and widget tests offscreen, then the end-to-end
# runs in real X servers, the album tests on programs built with other
# albums among them), then the stages that build trees of their own: the
# package and two builds compared bit for bit; the stress run under the
# sanitizers goes alongside all of these. Prints each stage's time and ends
# with a summary: stages and tests passed, failed and skipped, and every check
# skipped inside a test that passed, with its reason. Exits non-zero if
# anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh --tests || exit 1
setUp="set-up and build (scripts/setup.sh --tests): $((SECONDS - started)) s"
echo "=== $setUp"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
stagesPassed=0
stagesFailed=0
testsPassed=0
testsFailed=0
testsSkipped=()
checksSkipped=()
times=("$setUp")

# A stage started earlier than its turn gives its start as since=SECONDS.
stage() {
    local name=$1 stageStarted=${since:-$SECONDS}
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

# One ctest run over ./build, PARALLEL tests at a time; its tests are counted
# one by one. A test that exits 77 is reported by ctest as skipped, with the
# reason it printed; a check skipped inside a test that passed (QTest's QSKIP,
# an end-to-end script's SKIP line) is listed too.
#   tests PARALLEL CTEST-ARGUMENTS...
tests() {
    local parallel=$1
    shift
    ctest --test-dir build --output-on-failure --parallel "$parallel" "$@" | tee "$log"
    local status=${PIPESTATUS[0]} line name skips
    skips=$(scripts/ctest-skips.sh build)
    local skippedHere=()
    while IFS= read -r line; do
        name=${line#*: }
        name=${name%% *}
        case $line in
        *" Passed "*) testsPassed=$((testsPassed + 1)) ;;
        *"***Skipped "*)
            skippedHere+=("$name")
            testsSkipped+=("$name: $(sed -n "s/^$name: //p" <<<"$skips" | head -n 1)")
            ;;
        *) testsFailed=$((testsFailed + 1)) ;;
        esac
    done < <(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
    while IFS= read -r line; do
        [[ -n $line ]] || continue
        for name in "${skippedHere[@]}"; do
            [[ $line == "$name: "* ]] && continue 2
        done
        checksSkipped+=("$line")
    done <<<"$skips"
    return "$status"
}

# The sanitizer stress run is one long single-threaded process: at the end of the command it
# ran alone, the other processor idle for minutes. It runs alongside the stages below
# instead, from the start, its output and result after theirs.
stressScript=scripts/stress.sh
stressLog=$(mktemp)
stressStarted=$SECONDS
[[ -f $stressScript ]] || stressScript=missing
# Its own process group, so that it can be stopped with everything it started.
set -m
bash "$stressScript" >"$stressLog" 2>&1 &
stressPid=$!
set +m
trap '[[ -z $stressPid ]] || kill -- -"$stressPid" 2>/dev/null; rm -f "$log" "$stressLog"' EXIT
# Ctrl-C stops the whole command, the run alongside included.
trap 'exit 130' INT TERM

# Style first: it takes a second and says at once which files stray from .clang-format.
stage "scripts/check-format.sh" bash scripts/check-format.sh
# The unit and widget tests keep a processor busy each: two at a time. The
# end-to-end runs mostly wait for a window on a server of their own: four at a
# time (one that builds takes two of the slots, see tests/e2e/CMakeLists.txt).
stage "unit and widget tests (ctest -LE e2e)" tests 2 -LE e2e
stage "end-to-end runs and other albums (ctest -L e2e)" tests 4 -L e2e
# A stage that has gone missing counts as failed, not as passed.
for script in scripts/check-package.sh scripts/check-reproducible.sh; do
    stage "$script" bash "$script"
done
alongside() {
    local status=0
    wait "$stressPid" || status=$?
    stressPid=
    cat "$stressLog"
    return "$status"
}
since=$stressStarted stage "scripts/stress.sh (alongside the stages above)" alongside

echo "=== times"
printf '  %s\n' "${times[@]}" "total: $((SECONDS - started)) s"
if ((${#testsSkipped[@]} + ${#checksSkipped[@]})); then
    echo "=== skipped"
    for skipped in "${testsSkipped[@]}"; do echo "  test $skipped"; done
    for check in "${checksSkipped[@]}"; do echo "  check in $check"; done
fi
echo "stages: $stagesPassed passed, $stagesFailed failed; tests: $testsPassed passed," \
    "$testsFailed failed, ${#testsSkipped[@]} skipped, ${#checksSkipped[@]} checks skipped" \
    "inside passing tests; $((SECONDS - started)) s"
((stagesFailed == 0 && testsFailed == 0))
