#!/usr/bin/env bash
# Instruction counts under callgrind, offscreen, for the two figures scripts/bench.sh times
# whose ratios a loaded machine makes noisy: start-up to the first painted frame (album_app
# against minimal_app, counted up to the moment each reports its first frame) and the first
# classmate chosen against a frame (command_instructions). Counts include every thread of the
# process and do not change with the machine's load; the timed ratios in scripts/bench.sh are
# what the targets are about.
#   bench/count-instructions.sh [BUILD_DIR]    a Release tree with the benchmarks on (./build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if ! command -v valgrind >/dev/null; then
    echo "count-instructions: valgrind is missing (scripts/setup.sh --bench installs it)" >&2
    exit 1
fi
cmake --build "$build" --target album_app minimal_app command_instructions >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

# Instructions in a callgrind output file (its totals line).
total() { awk '/^totals:/ { print $2; exit }' "$1"; }

# A start-up program, up to its first-frame report: the probe quits right after it.
startup() {
    valgrind --tool=callgrind --dump-before='QCoreApplication::quit*' \
        --callgrind-out-file="$scratch/$1.out" "$build/bench/$1" >/dev/null 2>&1
    total "$scratch/$1.out.1"
}

# One measured part of command_instructions.
command() {
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$scratch/command-$1.out" \
        "$build/bench/command_instructions" "$@" >/dev/null 2>&1
    total "$scratch/command-$1.out"
}

report() {
    awk -v what="$1" -v value="$2" -v baseline="$3" 'BEGIN {
        printf "  %-44s %12.1f M / %8.1f M = %5.2fx\n", what, value / 1e6, baseline / 1e6,
            value / baseline }'
}

echo "instructions, offscreen:"
report "start-up to the first frame, album / minimal" "$(startup album_app)" \
    "$(startup minimal_app)"
report "first participant command + frame / frame" "$(command first)" "$(command frame)"
