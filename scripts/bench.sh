#!/usr/bin/env bash
# Sets up what the benchmarks need and builds in Release (scripts/setup.sh
# --bench, ./build), then runs every benchmark. Each figure is printed as a
# ratio to a baseline that was measured in the same run, with its target and
# OK or OVER; the last line says whether all are within target. Exits non-zero
# if anything is over or failed.
#   scripts/bench.sh                  set up, build, run
#   scripts/bench.sh --build-dir DIR  run from another Release tree of this source
# Absolute times depend on the machine and on whatever else it is doing; the
# ratios are what the targets are about, and medians keep them steady.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

startup_runs=40
paint_repetitions=5

build=build
if [[ ${1:-} == --build-dir ]]; then
    build=${2:?--build-dir needs a directory}
else
    scripts/setup.sh --bench || exit 1
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "bench: $build is not a Release build" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target album_app minimal_app bench_startup bench_command bench_paste || exit 1
cmake --build "$build" --parallel "$(nproc)" --target bench_paint || echo "bench: bench_paint did not build" >&2
cmake --build "$build" --parallel "$(nproc)" --target album_pdf album_web decode_pictures || exit 1

scratch=$(mktemp -d)
source scripts/xvfb.sh
cleanup() {
    stopXvfb
    rm -rf "$scratch"
}
trap cleanup EXIT
# A real X server for the start-up figures.
display=
if startXvfb "$scratch"; then
    display=$DISPLAY
else
    echo "bench: $xvfbError" >&2
    mkdir -p -m 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR=$scratch/runtime
fi

status=0
run() {
    "$@" || status=1
    echo
}
millis() { echo $(($(date +%s%N) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# timed TIMES COMMAND...: runs the command, its output dropped, and adds its time in ms to the
# array named TIMES.
timed() {
    local -n times=$1
    shift
    local start
    start=$(millis)
    "$@" >/dev/null || status=1
    times+=($(($(millis) - start)))
}
# abba RUNS A B: times the commands A and B (functions, say) RUNS times each, taking turns to
# go first (A B, B A, A B...), after one unmeasured run of each that warms the page cache; the
# times in ms are left in the arrays first_times (A's) and second_times (B's).
abba() {
    local runs=$1 first=$2 second=$3 i
    "$first" >/dev/null || status=1
    "$second" >/dev/null || status=1
    first_times=()
    second_times=()
    for ((i = 0; i < runs; ++i)); do
        if ((i % 2 == 0)); then
            timed first_times "$first"
            timed second_times "$second"
        else
            timed second_times "$second"
            timed first_times "$first"
        fi
    done
}
# size_check NAME FILE_OR_FOLDER LIMIT [UNIT]: one line with the size and the target, in MB
# or kB (1024-based; MB unless said); fails when over.
size_check() {
    local name=$1 file=$2 limit=$3 unit=${4:-MB}
    local bytes
    bytes=$(du -sb "$file" 2>/dev/null | cut -f1)
    bytes=${bytes:-0}
    # The verdict is worked out before printf: in awk's printf a bare ">" would send the line
    # to a file of that name instead of the terminal.
    awk -v name="$name" -v bytes="$bytes" -v limit="$limit" -v unit="$unit" 'BEGIN {
        scale = unit == "kB" ? 1024 : 1048576
        ok = bytes > 0 && bytes < limit * scale
        printf "  %-44s %9.2f %s  target < %d %s  %s\n", name, bytes / scale, unit, limit,
            unit, (ok ? "OK" : "OVER")
        exit !ok }'
}

if [[ -n $display ]]; then
    run env DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        "$build/bench/bench_startup" "$build/bench/album_app" "$build/bench/minimal_app" \
        "$startup_runs"
else
    echo "start-up under X: no Xvfb could be started; offscreen only"
    status=1
fi
run env QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_startup" "$build/bench/album_app" "$build/bench/minimal_app" \
    "$startup_runs"

run env QT_QPA_PLATFORM=offscreen "$build/bench/bench_command"
run env QT_QPA_PLATFORM=offscreen "$build/bench/bench_paste"

# The band painter against one QImage::fill of the same surface. Its table
# goes to stderr; the CSV on stdout is reduced to ratios of medians.
if [[ -x $build/bench/bench_paint ]]; then
    "$build/bench/bench_paint" --benchmark_repetitions="$paint_repetitions" \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null \
        >"$scratch/paint.csv" || status=1
    awk -F, -v repetitions="$paint_repetitions" '
        BEGIN { scale["ns"] = 1; scale["us"] = 1e3; scale["ms"] = 1e6; scale["s"] = 1e9 }
        $1 ~ /_median"$/ {
            name = $1
            gsub(/"/, "", name)
            sub(/_median$/, "", name)
            median[name] = $3 * scale[$5]
        }
        END {
            printf "band painter, medians of %d repetitions, in us:\n", repetitions
            split("RampVertical RampHorizontal Clear", painters, " ")
            suffixes[1] = ""
            suffixes[2] = "_Dpr2"
            for (s = 1; s <= 2; ++s) {
                fill = "BM_Fill" suffixes[s]
                for (p = 1; p <= 3; ++p) {
                    name = "BM_" painters[p] suffixes[s]
                    if (!(name in median) || !(fill in median) || median[fill] <= 0)
                        continue
                    ratio = median[name] / median[fill]
                    printf "  %-44s %9.3f us  / %9.3f us  = %5.2fx  target <= 3.00x  %s\n",
                        name " / " fill, median[name] / 1e3, median[fill] / 1e3, ratio,
                        ratio <= 3 ? "OK" : "OVER"
                    over += ratio > 3
                    ++shown
                }
            }
            exit over > 0 || shown == 0
        }' "$scratch/paint.csv" || status=1
else
    echo "band painter: $build/bench/bench_paint is missing"
    status=1
fi

# The album's PDF against decoding the same pictures alone with QImageReader, as whole
# processes, on 26 classmates with 12-megapixel phone photos (drawn once, then kept in the
# build tree); the two alternate (ABBA) and medians are compared. Then the sizes.
pdf_runs=3
phone_album=$build/bench-albums/phone
if bench/make-phone-album.sh "$phone_album"; then
    run_pdf() {
        SOURCE_DATE_EPOCH=0 "$build/tools/album_pdf/album_pdf" "$phone_album" "$scratch/phone.pdf"
    }
    decode_phone_album() { "$build/bench/decode_pictures" "$phone_album"; }
    abba "$pdf_runs" run_pdf decode_phone_album
    pdf_ms=$(median "${first_times[@]}")
    decode_ms=$(median "${second_times[@]}")
    awk -v pdf="$pdf_ms" -v decode="$decode_ms" -v runs="$pdf_runs" 'BEGIN {
        ratio = pdf / decode
        printf "album PDF, 26 classmates with 12-megapixel photos, medians of %d runs:\n", runs
        printf "  %-44s %9d ms  / %9d ms  = %5.2fx  target <= 1.50x  %s\n",
            "album_pdf / decode_pictures", pdf, decode, ratio, ratio <= 1.5 ? "OK" : "OVER"
        exit ratio > 1.5 }' || status=1
    SOURCE_DATE_EPOCH=0 "$build/tools/album_pdf/album_pdf" album "$scratch/placeholder.pdf" || status=1
    # The README's figures.
    echo "album PDF sizes:"
    size_check "placeholder album" "$scratch/placeholder.pdf" 400 kB || status=1
    size_check "26 classmates, 12-megapixel photos" "$scratch/phone.pdf" 25 MB || status=1
    echo
else
    echo "album PDF: the phone-photo album could not be made (ImageMagick, exiftool)"
    status=1
fi

# The web album against decoding the same pictures alone, on 26 classmates with 12-megapixel
# phone photos, every picture different from the others as a real class's are (the web album
# keeps a picture file once however often it is shown, so copies would make it look smaller);
# then its sizes, and the same bytes twice with SOURCE_DATE_EPOCH.
web_runs=3
distinct_album=$build/bench-albums/phone-distinct
if bench/make-phone-album.sh --distinct "$distinct_album"; then
    # Each run into a folder of its own: the first two are compared below.
    web_run=0
    run_web() {
        web_run=$((web_run + 1))
        SOURCE_DATE_EPOCH=0 "$build/tools/album_web/album_web" "$distinct_album" \
            "$scratch/web-phone-$web_run"
    }
    decode_distinct_album() { "$build/bench/decode_pictures" "$distinct_album"; }
    abba "$web_runs" run_web decode_distinct_album
    web_ms=$(median "${first_times[@]}")
    decode_ms=$(median "${second_times[@]}")
    awk -v web="$web_ms" -v decode="$decode_ms" -v runs="$web_runs" 'BEGIN {
        ratio = web / decode
        printf "web album, 26 classmates with 12-megapixel photos, medians of %d runs:\n", runs
        printf "  %-44s %9d ms  / %9d ms  = %5.2fx  target <= 1.50x  %s\n",
            "album_web / decode_pictures", web, decode, ratio, ratio <= 1.5 ? "OK" : "OVER"
        exit ratio > 1.5 }' || status=1
    SOURCE_DATE_EPOCH=0 "$build/tools/album_web/album_web" --zip album "$scratch/web-placeholder" || status=1
    SOURCE_DATE_EPOCH=0 "$build/tools/album_web/album_web" --zip album "$scratch/again/web-placeholder" || status=1
    echo "web album sizes (the folder; the zip is about as large):"
    size_check "placeholder album" "$scratch/web-placeholder" 2 || status=1
    size_check "26 classmates, 12-megapixel photos" "$scratch/web-phone-1" 15 || status=1
    if cmp -s "$scratch/web-placeholder.zip" "$scratch/again/web-placeholder.zip" &&
        diff -r "$scratch/web-placeholder" "$scratch/again/web-placeholder" >/dev/null &&
        diff -r "$scratch/web-phone-1" "$scratch/web-phone-2" >/dev/null; then
        echo "  the same bytes from the same album (SOURCE_DATE_EPOCH), folders and zip  OK"
    else
        echo "  the same bytes from the same album (SOURCE_DATE_EPOCH): they differ      OVER"
        status=1
    fi
    echo
else
    echo "web album: the phone-photo album could not be made (ImageMagick, exiftool)"
    status=1
fi

# album_import on a class of phone photos, against copying them.
if cmake --build "$build" --parallel "$(nproc)" --target album_import; then
    run bench/import-bench.sh "$build/tools/album_import/album_import"
else
    echo "album_import: did not build"
    status=1
fi

if ((status == 0)); then
    echo "benchmarks: every figure within its target"
else
    echo "benchmarks: some figure is OVER its target, or a run failed (see above)"
fi
exit "$status"
