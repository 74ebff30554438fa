#!/usr/bin/env bash
# Builds the program with another album and runs the end-to-end test on it:
# the small fixture album (tests/fixtures/album-small: 4 classmates, 3
# questions, 2 years), its pictures drawn at this point in the forms phones
# and cameras write (progressive, Exif-rotated, 3000x4000, greyscale, CMYK,
# PNG, WebP, TIFF, an awkward file name). Then checks every picture the
# program carries: its panel's size, and the right way up. Last, that the album
# is rebuilt by content (tests/album_pictures/rebuild-by-content.sh).
#
#   tests/e2e/other-album.sh [BUILD_DIR]   BUILD_DIR defaults to build-album-small
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=${1:-build-album-small}
[[ $tree == /* ]] || tree=$repo/$tree
album=$tree/fixture-album

rm -rf "$album"
"$repo/tests/fixtures/album-small/make-album.sh" "$album"
cmake -S "$repo" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DZORVEL_BUILD_BENCHMARKS=OFF "-DZORVEL_ALBUM=$album" >/dev/null
cmake --build "$tree" --parallel 2 --target zorvel check_shot tst_carried
status=0
ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure -R '^tst_carried$' || status=1
"$repo/tests/e2e/run.sh" "$tree" || status=1
"$repo/tests/album_pictures/rebuild-by-content.sh" "$tree" || status=1
exit $status
