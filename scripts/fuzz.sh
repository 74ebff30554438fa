#!/usr/bin/env bash
# Builds the libFuzzer harnesses (tests/fuzz) with Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of their own (build/fuzz unless
# --build-dir names another) and runs each of them in turn for SECONDS (default
# 60) on one core, after reading its seed corpus and the large hostile inputs.
# Any crash, sanitizer report, timeout, memory blow-up or broken property fails
# the run; what caused it is kept in BUILD_DIR/findings/. The test command runs
# a short pass of this (the ctest test fuzz_short_run: a few seconds a harness);
# for a longer run, give more seconds, or name harnesses:
#   scripts/fuzz.sh 3600                    an hour each
#   scripts/fuzz.sh 600 fuzz_csv fuzz_album ten minutes for these two
#   scripts/fuzz.sh --build-dir DIR 5       in another tree
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
if [[ ${1:-} == --build-dir ]]; then
    build=${2:?--build-dir needs a directory}
    shift 2
fi
seconds=${1:-60}
shift || true
all=(fuzz_csv fuzz_colour fuzz_album fuzz_picture fuzz_import)
harnesses=("${all[@]}")
if (($#)); then harnesses=("$@"); fi

# -O1 -g, as libFuzzer's own guide builds: about a quarter quicker to compile than -O2.
optimization="-O1 -g -DNDEBUG"
if [[ ! -f $build/CMakeCache.txt ]] \
    || ! grep -qxF "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=$optimization" "$build/CMakeCache.txt"; then
    # The album is not built in this tree, so which one does not matter.
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimization" \
        -DCMAKE_CXX_COMPILER=clang++ -DZORVEL_FUZZ=ON -DBUILD_TESTING=OFF \
        -DZORVEL_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --parallel 2 --target fuzz_harnesses

# A 50-megapixel picture decodes to 200 MB, and ASan's shadow and quarantine come on
# top; a run that needs more than this is a blow-up.
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
failed=0
for harness in "${harnesses[@]}"; do
    corpus=tests/fuzz/corpus/${harness#fuzz_}
    working=$build/corpus/${harness#fuzz_}
    findings=$build/findings/$harness
    mkdir -p "$working" "$findings" "$corpus"
    # The large hostile inputs, each read once.
    large=$build/tests/fuzz/large/${harness#fuzz_}
    if [[ -d $large ]] && ! "$build/tests/fuzz/$harness" -timeout=60 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" "$large"/* 2>"$build/$harness-large.log"; then
        tail -n 60 "$build/$harness-large.log"
        echo "=== $harness FAILED on a large hostile input: see $build/$harness-large.log"
        failed=1
        continue
    fi
    # New inputs go to the working corpus; the generated seeds and the regression
    # files kept in the tree are read too.
    echo "=== $harness: $seconds s"
    if ! "$build/tests/fuzz/$harness" "${options[@]}" -artifact_prefix="$findings/" \
        "$working" "$build/tests/fuzz/seeds/${harness#fuzz_}" "$corpus" \
        2>"$build/$harness.log"; then
        tail -n 60 "$build/$harness.log"
        echo "=== $harness FAILED: see $findings/ and $build/$harness.log"
        failed=1
        continue
    fi
    # Executions and coverage, from libFuzzer's last lines.
    grep -E '^#[0-9]+\s+(DONE|INITED)|stat::number_of_executed_units|stat::peak_rss_mb|^imports:' \
        "$build/$harness.log" | tail -n 4
done
exit "$failed"
