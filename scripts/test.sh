#!/usr/bin/env bash
# Sets everything up, including what the tests use, builds, and runs every test:
# the unit and widget tests (offscreen), then the stages that need more than one
# process: packaging, two builds compared bit for bit, the end-to-end run in a
# real X server, the same with another album built in, and the stress run under
# sanitizers. Ends with one summary line; exits non-zero if anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests || exit 1

passed=0
failed=0
stage() {
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "=== $name FAILED"
        failed=$((failed + 1))
    fi
}

stage "unit and widget tests" ctest --test-dir build --output-on-failure --parallel 2
# A stage that has gone missing counts as failed, not as passed.
for script in scripts/check-package.sh scripts/check-reproducible.sh tests/e2e/run.sh \
    tests/e2e/atspi.sh tests/e2e/other-album.sh scripts/stress.sh; do
    stage "$script" bash "$script"
done
# The end-to-end run again under window managers that frame the window (and
# one that grants it full screen).
for wm in openbox xfwm4; do
    stage "tests/e2e/run.sh under $wm" bash tests/e2e/run.sh build "$wm"
done

echo "stages: $passed passed, $failed failed"
((failed == 0))
