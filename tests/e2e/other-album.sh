#!/usr/bin/env bash
# The whole suite on a program built with another album, then a program built
# from a spreadsheet's import:
#
# 1. The small fixture album (tests/fixtures/album-small: 4 classmates, 3
#    questions, 2 years), its pictures drawn at this point in the forms phones
#    and cameras write (progressive, Exif-rotated, 3000x4000, greyscale, CMYK,
#    PNG, WebP, TIFF, an awkward file name). Every unit and widget test runs
#    on it, the slow ones included, with every picture the program carries
#    checked for its panel's size and the right way up; then the end-to-end
#    run under Xvfb, the screen-reader walk, and the check that the album is
#    rebuilt by content.
# 2. What a teacher hands in (tests/fixtures/album-import: a Windows-1251,
#    semicolon-separated CSV with a three-line answer, photos by row number, an
#    archive by folders), through album_import into an album of 5 classmates;
#    the same tree rebuilt with it, its pictures checked, the end-to-end run
#    and the screen-reader walk on it, and the three-line answer found in the
#    window's text exactly as the CSV has it.
#
#   tests/e2e/other-album.sh [BUILD_DIR]   BUILD_DIR defaults to build-album-small
#
# Prints a line per part that failed; exits non-zero if any did.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=${1:-build-album-small}
[[ $tree == /* ]] || tree=$repo/$tree
album=$tree/fixture-album
source=$tree/import-source
imported=$tree/imported-album

failed=0
part() { # NAME, then a command that must succeed
    local name=$1
    shift
    echo "--- $name"
    "$@" && return 0
    echo "--- FAILED: $name"
    failed=1
    return 1
}

rm -rf "$album" "$source" "$imported"
set -e
"$repo/tests/fixtures/album-small/make-album.sh" "$album"
# From the pictures as drawn, before the rebuild check below replaces one.
"$repo/tests/fixtures/album-import/make-source.sh" "$source" "$album/pictures"
cmake -S "$repo" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DZORVEL_BUILD_BENCHMARKS=OFF -DZORVEL_BUILD_PICTURE_GENERATOR=OFF \
    "-DZORVEL_ALBUM=$album" >/dev/null
cmake --build "$tree" --parallel 2
set +e

part "every test on the small fixture album" \
    env ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure --parallel 2
part "end-to-end run on the small fixture album" "$repo/tests/e2e/run.sh" "$tree"
part "screen-reader walk on the small fixture album" "$repo/tests/e2e/atspi.sh" "$tree"
part "rebuilt by content" "$repo/tests/album_pictures/rebuild-by-content.sh" "$tree"

buildImported() {
    cmake -S "$repo" -B "$tree" "-DZORVEL_ALBUM=$imported" >/dev/null &&
        cmake --build "$tree" --parallel 2 --target zorvel check_shot tst_carried
}
# The third classmate's second answer as the CSV's quoted cell holds it: three
# lines, a ';' inside, and its doubled quotes undone.
answerShown() {
    local expected=$'Първо морето;\nпосле "Медицина" в София,\nа после — ще видим.'
    [[ $(<"$tree/e2e-shots/2-participant-3.txt") == *"$expected"* ]]
}
# The import tool as this tree built it; its output is a private folder.
if part "album_import" "$tree/tools/album_import/album_import" "$source" "$imported" &&
    part "build with the imported album" buildImported; then
    part "imported album's pictures" \
        env ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure -R '^tst_carried$'
    part "end-to-end run on the imported album" "$repo/tests/e2e/run.sh" "$tree"
    part "screen-reader walk on the imported album" "$repo/tests/e2e/atspi.sh" "$tree"
    part "the CSV's three-line answer in the window" answerShown
fi
((failed == 0))
