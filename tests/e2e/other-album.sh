#!/usr/bin/env bash
# The album-dependent tests (ctest label "album") on programs built with other
# albums, in BUILD_DIR/other-albums/source/build; every other test gives the
# same result whatever the album, and runs once, in BUILD_DIR.
#
# 1. The small fixture album (tests/fixtures/album-small: 4 classmates, 3
#    questions, 2 years), its pictures drawn at this point in the forms phones
#    and cameras write (progressive, Exif-rotated, 3000x4000, greyscale, CMYK,
#    PNG, WebP, TIFF, an awkward file name): every album test, the end-to-end
#    run under Xvfb and the screen-reader walk among them, with every picture
#    the program carries checked for its panel's size and the right way up;
#    then the check that the album is rebuilt by content.
# 2. What a teacher hands in (tests/fixtures/album-import: a Windows-1251,
#    semicolon-separated CSV with a three-line answer, photos and heroes named
#    after the children as form services name uploads or by row number, an
#    archive by folders), through album_import into an album of 5 classmates;
#    the same tree rebuilt with it, its pictures checked, the end-to-end run
#    and the screen-reader walk on it, and the three-line answer found in the
#    window's text exactly as the CSV has it.
#
#   tests/e2e/other-album.sh [BUILD_DIR]   BUILD_DIR defaults to build
#
# Prints a line per part that failed, and each check skipped inside a test
# as "SKIP other album: TEST: reason"; exits non-zero if any part failed.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$repo/$build
work=$build/other-albums
# The tree is configured from a mirror of the repository made of links, and lies
# inside it as build/ lies inside the repository: its compile commands then name
# the same relative paths as the main tree's, and ccache gives back the main
# tree's objects for everything the album does not change: on a new machine the
# program, its libraries and tools are not compiled a second time.
mirror=$work/source
tree=$mirror/build
album=$work/fixture-album
source=$work/import-source
imported=$work/imported-album
started=$SECONDS

failed=0
part() { # NAME, then a command that must succeed
    local name=$1
    shift
    echo "--- $name ($((SECONDS - started)) s in)"
    "$@" && return 0
    echo "--- FAILED: $name"
    failed=1
    return 1
}
# ctest in the other tree; the checks skipped inside its tests are passed on.
albumCtest() { # WHICH ALBUM, then ctest's arguments
    local which=$1
    shift
    env ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure "$@"
    local status=$?
    "$repo/scripts/ctest-skips.sh" "$tree" | sed "s/^/SKIP other album ($which): /"
    return "$status"
}

# A tree of the earlier layout (configured in $work itself) is not reused.
[[ -f $work/CMakeCache.txt ]] && rm -rf "$work"
mirrorRepository() {
    mkdir -p "$mirror"
    local entry link
    for link in "$mirror"/* "$mirror"/.[!.]*; do
        [[ -L $link && ! -e $link ]] && rm -f "$link"
    done
    for entry in "$repo"/* "$repo"/.[!.]*; do
        [[ -e $entry && ! $entry -ef $build ]] || continue
        ln -sfn "$entry" "$mirror/${entry##*/}"
    done
}

rm -rf "$album" "$source" "$imported"
set -e
mirrorRepository
"$repo/tests/fixtures/album-small/make-album.sh" "$album"
# From the pictures as drawn, before the rebuild check below replaces one.
"$repo/tests/fixtures/album-import/make-source.sh" "$source" "$album/pictures"
cmake -S "$mirror" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DZORVEL_BUILD_BENCHMARKS=OFF -DZORVEL_BUILD_PICTURE_GENERATOR=OFF \
    "-DZORVEL_ALBUM=$album" >/dev/null
# Only what the album tests run, and the import tool for the second album.
cmake --build "$tree" --parallel 2 --target album_tests album_import
echo "--- built in $((SECONDS - started)) s"
set +e

part "the album tests on the small fixture album" albumCtest "small fixture" -L album --parallel 2
part "rebuilt by content" "$repo/tests/album_pictures/rebuild-by-content.sh" "$tree"

buildImported() {
    cmake -S "$mirror" -B "$tree" "-DZORVEL_ALBUM=$imported" >/dev/null &&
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
    part "the imported album's pictures, end-to-end run and screen-reader walk" \
        albumCtest imported -R '^(tst_carried|e2e_bare|e2e_atspi)$' --parallel 2
    part "the CSV's three-line answer in the window" answerShown
fi
echo "other albums: $( ((failed == 0)) && echo passed || echo failed) in $((SECONDS - started)) s"
((failed == 0))
