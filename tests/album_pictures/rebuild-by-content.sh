#!/usr/bin/env bash
# The album is rebuilt by its content, not by file times: in a build tree whose
# album folder may be changed (tests/e2e/other-album.sh makes one), replaces
# album.json and a picture with different files carrying an OLDER modification
# time, builds, and checks the program carries the new content; touches files
# without changing them and expects no album step after the check; names a
# new picture in album.json and expects it carried, and then rebuilt when it
# too is replaced by an older file; finally builds again and expects nothing
# to be done. The album's PDF (the pdf target) follows the same content: made
# again after each change, and not after a touch alone.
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
pdf="$tree/album.pdf"
buildPdf() { cmake --build "$tree" --target pdf 2>&1; }
pdfHas() { pdftotext -enc UTF-8 "$pdf" - | grep -qF -- "$1"; }
# The PDF was made again: it differs from the copy taken before the change.
pdfRemade() { [[ -f $pdf ]] && ! cmp -s "$pdf" "$tree/album.pdf.before"; }
keepPdf() { cp "$pdf" "$tree/album.pdf.before"; }
pdfNotRemade() { ! grep -q "Making the album's PDF" <<<"$1"; }
nothingToDo() { [[ $(build | tail -n 1) == "ninja: no work to do." ]]; }
# The program carries a text: album_compile writes it as UTF-16 literals.
carries() {
    python3 - "$tree/src/zorvel" "$1" <<'PY'
import sys
sys.exit(0 if sys.argv[2].encode("utf-16-le") in open(sys.argv[1], "rb").read() else 1)
PY
}

build >/dev/null
buildPdf >/dev/null
check "an unchanged album: no work to do" nothingToDo
# A PDF left from an earlier run of this check has the changed text below.
check "the PDF is the album's as it is" pdfHas "3. Любима песен:"
check "an unchanged album: the PDF is not made again" pdfNotRemade "$(buildPdf)"
keepPdf

sed -i 's/3\. Любима песен:/3. Favourite song, changed/' "$album/album.json"
touch -d 2001-01-01 "$album/album.json"
build >/dev/null
check "album.json replaced by an older file: the program carries the new text" \
    carries "3. Favourite song, changed"
buildPdf >/dev/null
check "album.json replaced by an older file: the PDF has the new text" \
    pdfHas "3. Favourite song, changed"
keepPdf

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
buildPdf >/dev/null
check "a picture replaced by an older file: the PDF is made again" pdfRemade
keepPdf

# Touched, not changed: the check sees the new dates and runs again; the
# album's content is the same, so nothing after it does.
touch "$album/album.json" "$album/pictures/hero-cmyk.jpg"
touched=$(build)
noAlbumStepAfterCheck() {
    ! grep -q -e "Preparing the album's pictures" -e "Compiling the album" -e "Linking" <<<"$touched"
}
check "album.json and a picture touched without a change: nothing rebuilt after the check" \
    noAlbumStepAfterCheck
check "touched and built: then no work to do" nothingToDo
check "touched, not changed: the PDF is not made again" pdfNotRemade "$(buildPdf)"

# A picture album.json did not name before, drawn with an old date: the
# album picks it up, and from then on follows its content too.
convert -size 100x120 'xc:rgb(0,0,200)' -fill 'rgb(0,150,0)' -draw 'rectangle 0,40 99,119' \
    -quality 80 "$album/pictures/hero-new.jpg"
touch -d 2001-01-01 "$album/pictures/hero-new.jpg"
sed -i 's|"pictures/hero-wide.webp"|"pictures/hero-new.jpg"|' "$album/album.json"
build >/dev/null
check "a new picture named in album.json: the program carries it" \
    cmp -s "$album/pictures/hero-new.jpg" "$tree/album/pictures/hero-new.jpg"
convert -size 100x120 'xc:rgb(0,200,200)' -fill 'rgb(0,150,0)' -draw 'rectangle 0,50 99,119' \
    -quality 80 "$album/pictures/hero-new.jpg"
touch -d 2001-01-01 "$album/pictures/hero-new.jpg"
build >/dev/null
check "the new picture replaced by an older file: the program carries the new picture" \
    cmp -s "$album/pictures/hero-new.jpg" "$tree/album/pictures/hero-new.jpg"
check "the new pictures are the program's resources" \
    env ZORVEL_EXPECT_UPRIGHT=1 ctest --test-dir "$tree" --output-on-failure -R '^tst_carried$' -Q
check "built again: no work to do" nothingToDo
echo "--- what an unchanged build prints:"
build
exit $failed
