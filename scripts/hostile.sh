#!/usr/bin/env bash
# How long and how much memory the tools take on the inputs that would crash a
# careless reader, or have it allocate gigabytes or take minutes (tests/fuzz/HostileInputs.h):
# each is written out by fuzz_seeds --cases, then album_import or album_check
# (and album_pictures, for the pictures) runs on it under /usr/bin/time. Prints
# the time the process took on the clock and on the processor (user + system)
# and its peak resident memory, against the targets (a second of processor time,
# 300 MB) with OK or OVER, and how the time grows from 30,000 to 100,000
# unheaded columns against how the input grows. Processor time is what is held
# to the target: on a machine shared with other work the clock time is several
# times longer. Exits non-zero if anything is over or a tool did not end with
# exit status 1.
#   scripts/hostile.sh                  build what it needs in ./build, then run
#   scripts/hostile.sh --build-dir DIR  use another tree of this source
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

build=build
if [[ ${1:-} == --build-dir ]]; then
    build=${2:?--build-dir needs a directory}
fi
if ! grep -q '^BUILD_TESTING:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null || exit 1
fi
cmake --build "$build" --parallel 2 --target album_import album_check album_pictures fuzz_seeds \
    >/dev/null || exit 1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_seeds" --cases "$scratch/cases" || exit 1

max_seconds=1
max_mb=300
bad=0
declare -A seconds_of
# Runs one tool; prints its figures; remembers the time by case name.
measure() {
    local name=$1 tool=$2
    shift 2
    local timing=$scratch/time.txt
    /usr/bin/time -f '%e %U %S %M' -o "$timing" "$@" >"$scratch/out.txt" 2>"$scratch/err.txt"
    local status=$?
    local clock user system kb
    read -r clock user system kb < <(tail -n 1 "$timing") || { clock=0; user=0; system=0; kb=0; }
    local seconds
    seconds=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    local mb=$((kb / 1024))
    local verdict=OK
    if awk -v s="$seconds" -v max="$max_seconds" 'BEGIN { exit !(s > max) }' || ((mb > max_mb)); then
        verdict=OVER
        bad=1
    fi
    if ((status != 1)); then
        verdict="EXIT $status"
        bad=1
    fi
    seconds_of[$name]=$seconds
    printf '%-34s %-14s %6.2f s %6.2f s %5d MB  %-4s %s\n' "$name" "$tool" "$clock" "$seconds" \
        "$mb" "$verdict" "$(sed -e "s|$scratch/cases/||" "$scratch/err.txt" | head -n 1 | cut -c 1-60)"
}

printf '%-34s %-14s %8s %8s %8s  %s\n' case tool clock processor "max RSS" "verdict, first message"
while IFS=$'\t' read -r name tool errors first; do
    folder=$scratch/cases/$name
    if [[ $tool == import ]]; then
        measure "$name" album_import "$build/tools/album_import/album_import" "$folder" \
            "$scratch/out-$name"
        [[ -e $scratch/out-$name ]] && { echo "  $name: something was written"; bad=1; }
    else
        measure "$name" album_check "$build/tools/album_check/album_check" "$folder/album.json"
        if [[ $name == png-* || $name == jpeg-* ]]; then
            measure "$name" album_pictures "$build/tools/album_pictures/album_pictures" \
                "$folder/album.json" "$scratch/prepared-$name"
        fi
    fi
done <"$scratch/cases/cases.tsv"

# Linear time: from 30,000 to 100,000 columns the input grows 3.3 times; a check
# that asks every row about every column would take 11 times as long.
small=${seconds_of[csv-30000-unheaded-columns]}
large=${seconds_of[csv-100000-unheaded-columns]}
size_small=$(stat -c %s "$scratch/cases/csv-30000-unheaded-columns/answers.csv")
size_large=$(stat -c %s "$scratch/cases/csv-100000-unheaded-columns/answers.csv")
awk -v a="$size_small" -v b="$size_large" -v s="$small" -v l="$large" 'BEGIN {
    printf "unheaded columns, 30,000 -> 100,000: input x%.2f, processor time x%.2f (whole process)\n", b / a, l / s
}' 
((bad == 0)) && echo "hostile inputs: all within ${max_seconds} s of processor time and ${max_mb} MB" ||
    echo "hostile inputs: some OVER or not refused"
exit "$bad"
