#!/usr/bin/env bash
# The album is rebuilt by its content, not by file times: in a build tree whose
# album folder may be changed (tests/e2e/other-album.sh makes one), replaces
# album.json and a picture with different files carrying an OLDER modification
# time, builds, and checks the program carries the new content; then builds
# again and expects nothing to be done.
#
#   tests/album_pictures/rebuild-by-content.sh BUILD_DIR
set -uo pipefail
tree=${1:?usage: rebuild-by-content.sh BUILD_DIR}
album=$(sed -n 's/^ZORVEL_ALBUM:PATH=//p' "$tree/CMakeCache.txt")
[[ -f $album/album.json ]] || { echo "FAIL rebuild by content: no album.json in '$album'"; exit 1; }
failed=0
check() { # NAME, then a command that must succeed
    local name=$1
    shift
    if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failed=1; fi
}
build() { cmake --build "$tree" --target zorvel tst_carried 2>&1; }
nothingToDo() { [[ $(build | tail -n 1) == "ninja: no work to do." ]]; }
# The program carries a text: album_compile writes it as UTF-16 literals.
carries() {
    python3 - "$tree/src/zorvel" "$1" <<'PY'
import sys
sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)
PY
}

build >/dev/null
check "an unchanged album: no work to do" nothingToDo

sed -i 's/3\. Любима песен:/3. Favourite song, changed/' "$album/album.json"
touch -d 2001-01-01 "$album/album.json"
build >/dev/null
check "album.json replaced by an older file: the program carries the new text" \
    carries "3. Favourite song, changed"

# A different conforming hero, so it is carried byte for byte under its name,
# with an old time; tst_carried compares the program's resource with the file.
convert -size 100x120 'xc:rgb(220,0,0)' -fill 'rgb(0,150,0)' -draw 'rectangle 0,40 99,119' \
    -quality 80 "$album/pictures/hero-baseline.jpg"
touch -d 2001-01-01 "$album/pictures/hero-baseline.jpg"
build >/dev/null
check "a picture replaced by an older file: the program carries the new picture" \
    cmp -s "$album/pictures/hero-baseline.jpg" "$tree/album/pictures/hero-baseline.jpg"
check "the new picture is the program's resource" \
    env ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure -R '^tst_carried$' -Q
check "built again: no work to do" nothingToDo
echo "--- what an unchanged build prints:"
build
exit $failed
