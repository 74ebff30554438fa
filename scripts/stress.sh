#!/usr/bin/env bash
# Builds the stress test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/asan (only that test and what it links) and runs it: a hundred
# thousand menu commands in one process, offscreen. Any sanitizer report, a
# wrong text after a command, or the live heap growing by more than 1 MiB after
# the first thousand commands fails it, and so does a leak LeakSanitizer finds
# at exit. The window's own test then runs in the same tree, its leak scan on
# too. (Resident memory is held to 1 MiB by the same test over 20,000
# commands in the ordinary build, which ctest runs; under ASan it grows with
# the allocator's quarantine.) scripts/test.sh runs this.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/asan
sanitizers=address,undefined
# -O1, as the sanitizers' own guides advise, and line tables only (-g1): the reports'
# stacks still name function, file and line, and the tree compiles in about half the
# time of -O2 with full debug information.
optimization="-O1 -g1 -DNDEBUG"
started=$SECONDS

# The album ZORVEL_ALBUM names, if any, as the ordinary build takes it.
source scripts/album-option.sh
albumOptionFor "$build"
if [[ ! -f $build/CMakeCache.txt ]] || treeRunsMissingScript "$build" \
    || ! grep -qxF "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=$optimization" "$build/CMakeCache.txt"; then
    # Sanitizer flags for this tree only; the ordinary build never sees them.
    # The benchmarks are left out: they would only be slower here.
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-omit-frame-pointer" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimization" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" \
        -DZORVEL_BUILD_BENCHMARKS=OFF "${albumOption[@]}"
elif ((${#albumOption[@]})); then
    cmake -S . -B "$build" "${albumOption[@]}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target tst_stress tst_window
echo "stress: built in $((SECONDS - started)) s"

# The test's environment (sanitizer options, offscreen, time limits) is set
# where it is registered, in tests/stress/CMakeLists.txt.
ctest --test-dir "$build" --tests-regex '^tst_stress$' --output-on-failure --verbose
# LeakSanitizer at exit (on by default under ASan) over the window and its commands.
ctest --test-dir "$build" --tests-regex '^tst_window$' --output-on-failure
echo "stress: done in $((SECONDS - started)) s"
