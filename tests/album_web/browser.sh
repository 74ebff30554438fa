#!/usr/bin/env bash
# The web album as the families meet it: album_web run on the placeholder album, the small
# fixture album (pictures as phones and editors write them), an album album_import made, and an
# album whose texts are markup and quotes; every page checked by the Nu Html Checker, then
# opened in Debian's Chromium, headless, by browse.mjs.
#
#   tests/album_web/browser.sh BUILD_DIR
#
# Prints a PASS or FAIL line per check; exits 1 when any failed, 77 (skipped) when what it needs
# is not installed (scripts/setup.sh --tests installs all of it; under CI=true that fails).
# The class page and a classmate's page at phone width are left in
# BUILD_DIR/tests/album_web/screenshots.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?usage: browser.sh BUILD_DIR}
source "$repo/scripts/web-test-tools.sh"
source "$repo/tests/e2e/results.sh"

# Skipped on a developer's machine that lacks a part; under CI=true a failure.
source "$repo/tests/common/unavailable.sh"
skip() {
    unavailable "web album in a browser" "$* (scripts/setup.sh --tests installs it)"
}
chromium=$(command -v chromium || true)
[[ -n $chromium ]] || skip "no chromium"
command -v node >/dev/null || skip "no node"
command -v java >/dev/null || skip "no java"
command -v convert >/dev/null && command -v exiftool >/dev/null || skip "no ImageMagick or exiftool"
tools=$(webToolsDir)
[[ -f $tools/.installed ]] || skip "the npm packages are not in $tools"

scratch=$(mktemp -d /tmp/zorvel-web-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
shots=$build/tests/album_web/screenshots
mkdir -p "$shots"

setupFailure() {
    echo "FAIL web album in a browser: $*"
    exit 1
}
bash "$repo/tests/fixtures/album-small/make-album.sh" "$scratch/small" >/dev/null ||
    setupFailure "the small fixture album could not be made"
bash "$repo/tests/fixtures/album-hostile/make-album.sh" "$scratch/hostile" >/dev/null ||
    setupFailure "the album of markup and quotes could not be made"
bash "$repo/tests/fixtures/album-import/make-source.sh" "$scratch/import-source" \
    "$scratch/small/pictures" >/dev/null &&
    "$build/tools/album_import/album_import" "$scratch/import-source" "$scratch/imported" \
        >/dev/null 2>&1 ||
    setupFailure "album_import could not make the imported album"

sites=()
for album in placeholder="$repo/album" small="$scratch/small" imported="$scratch/imported" \
    hostile="$scratch/hostile"; do
    name=${album%%=*}
    dir=${album#*=}
    if output=$("$build/tools/album_web/album_web" "$dir" "$scratch/sites/$name" 2>&1); then
        result PASS "album_web makes the $name album's pages"
        sites+=("$name=$dir=$scratch/sites/$name")
    else
        result FAIL "album_web on the $name album: $output"
    fi
done

# The Nu Html Checker on every page and style sheet, errors only (its warnings are advice).
mapfile -t checked < <(find "$scratch/sites" -name '*.html' -o -name '*.css' | sort)
if output=$(java -jar "$tools/node_modules/vnu-jar/build/dist/vnu.jar" --errors-only \
    --also-check-css --format gnu "${checked[@]}" 2>&1); then
    result PASS "the Nu Html Checker finds no error in ${#checked[@]} pages and style sheets"
else
    result FAIL "the Nu Html Checker: $(head -c 2000 <<<"$output")"
fi

if ((${#sites[@]})); then
    # Its PASS and FAIL lines on stdout; how long each site took on stderr, shown as it is.
    # Chromium's profile goes in the scratch folder, so it is removed even when browse.mjs
    # stops half-way.
    output=$(TMPDIR=$scratch node "$repo/tests/album_web/browse.mjs" "$tools" "$chromium" \
        "$shots" "${sites[@]}")
    status=$?
    reportChecks "$output" browse.mjs
    ((status == 0)) || grep -q '^FAIL ' <<<"$output" || result FAIL "browse.mjs stopped: exit $status"
fi

echo "web album in a browser: $passed passed, $failed failed"
((failed == 0))
