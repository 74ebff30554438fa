#!/usr/bin/env bash
# Builds the .deb from a configured build directory and checks it as a user's
# system would see it, and as a distribution judges a package: valid desktop
# entry and AppStream data, the library and font dependencies, exactly the
# files that belong in it, one version everywhere, a hardened program, no
# lintian error or warning, and an installed program that starts. Everything happens in a scratch directory; nothing is
# installed on this system.
#   scripts/check-package.sh [build-dir]     (default: build, from scripts/setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

readonly app_id=org.example.Zorvel
readonly icon_sizes=(16 32 48 64 128 256)
# The program runs an event loop until closed, so being stopped by timeout
# (status 124) after this long is how a good start looks.
readonly run_seconds=3
readonly timeout_status=124
# The offscreen platform plugin says this whenever a window is shown; nothing
# else may appear on stderr.
readonly benign_stderr='^This plugin does not support propagateSizeHints\(\)$'
# Package names in Depends; the t64 forms are the ones newer Debian and Ubuntu
# releases use for the same libraries.
readonly required_depends=('libqt6widgets6(t64)?' 'libc6' 'libstdc\+\+6' 'fonts-liberation2'
    'fonts-noto-color-emoji')
# A number of questions or classmates, in English or Bulgarian, in figures or in words (with
# the ending Bulgarian gives a number of people, as in "26-имата", written 26\-имата in roff).
readonly count_words='[0-9]+|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|[a-z]+teen|twenty[a-z-]*|thirty[a-z-]*'
readonly count_words_bg='[0-9]+(\\?-[[:alpha:]]+)?|един|два|двама|три|трима|четири|пет|шест|седем|осем|девет|десет|[[:alpha:]]+надесет[[:alpha:]]*|двадесет[[:alpha:]]*|тридесет[[:alpha:]]*'
readonly counted="(^|[^[:alnum:]])($count_words|$count_words_bg)[[:space:]-]+((personal|лични)[[:space:]]+)?(questions|classmates|participants|въпрос[[:alpha:]]*|съученици|участници)"

build=${1:-build}

step() { printf 'check-package: %s\n' "$*"; }
fail() {
    printf 'check-package: FAILED: %s\n' "$*" >&2
    exit 1
}
# Runs a command quietly; on failure shows its output and stops.
quietly() {
    local what=$1
    shift
    local output
    if ! output=$("$@" 2>&1); then
        printf '%s\n' "$output" >&2
        fail "$what"
    fi
    printf '%s' "$output"
}

for tool in desktop-file-validate appstreamcli cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog \
    file timeout lintian hardening-check readelf objdump; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --tests installs it)"
done
[[ -f $build/CMakeCache.txt ]] || fail "$build is not a configured build (run scripts/setup.sh)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

output=$(quietly "desktop-file-validate packaging/$app_id.desktop" \
    desktop-file-validate "packaging/$app_id.desktop")
[[ -z $output ]] || fail "desktop-file-validate packaging/$app_id.desktop: $output"
step "source desktop entry valid"

# A build configured before the packaging rules existed has no CPack config or
# generated metainfo yet.
if [[ ! -f $build/CPackConfig.cmake || ! -f $build/packaging/$app_id.metainfo.xml ]]; then
    quietly "re-configuring $build" cmake -S . -B "$build" >/dev/null
fi
quietly "appstreamcli validate $build/packaging/$app_id.metainfo.xml" \
    appstreamcli validate --no-net --strict "$build/packaging/$app_id.metainfo.xml" >/dev/null
step "generated metainfo valid"
quietly "building zorvel in $build" cmake --build "$build" --target zorvel >/dev/null
(cd "$build" && quietly "cpack -G DEB" cpack -G DEB -B "$scratch/out") >/dev/null
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack did not write exactly one .deb"
deb=${debs[0]}
step "built $(basename "$deb")"

[[ $(dpkg-deb -f "$deb" Package) == zorvel ]] || fail "package is not named zorvel"
depends=$(dpkg-deb -f "$deb" Depends)
depend_names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')
for name in "${required_depends[@]}"; do
    grep -Eqx "$name" <<<"$depend_names" || fail "Depends lacks $name: '$depends'"
done
step "Depends: $depends"
# A program that calls Qt's private API (the Wayland size code does) works only with the very Qt
# build it was built against: dpkg-shlibdeps pins it with qt6-base-abi, which must stay.
if objdump -T "$build/src/zorvel" | grep -q "(Qt_6_PRIVATE_API)"; then
    grep -Eq "(^|, )qt6-base-abi \(= [^)]+\)" <<<"$depends" ||
        fail "zorvel calls Qt's private API, but Depends lacks qt6-base-abi (= its version): '$depends'"
    step "Qt's private API in use: Depends pins qt6-base-abi"
fi

expected=(usr/bin/zorvel usr/share/doc/zorvel/copyright usr/share/doc/zorvel/changelog.gz
          usr/share/man/man1/zorvel.1.gz usr/share/man/bg/man1/zorvel.1.gz
          "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml")
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
# Everything but directories; the path is the sixth column of dpkg-deb -c.
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')
for path in "${expected[@]}"; do
    grep -Fqx "$path" <<<"$contents" || fail "package lacks $path"
done
unexpected=$(grep -Fvx -f <(printf '%s\n' "${expected[@]}") <<<"$contents" || true)
[[ -z $unexpected ]] || fail "package holds files that do not belong in it: $(tr '\n' ' ' <<<"$unexpected")"
step "contents: usr/bin/zorvel, copyright, changelog, manual pages, desktop entry, metainfo, ${#icon_sizes[@]} icon sizes, nothing else"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] \
        || fail "icon for ${size}x$size is not a $size x $size PNG: $(file -b "$icon")"
done
desktop=$root/usr/share/applications/$app_id.desktop
[[ $(sed -n 's/^Icon=//p' "$desktop") == "$app_id" ]] || fail "desktop entry's Icon is not $app_id"
exec_name=$(sed -n 's/^Exec=//p' "$desktop")
[[ -x $root/usr/bin/$exec_name ]] || fail "desktop entry's Exec '$exec_name' is not in usr/bin"
output=$(quietly "desktop-file-validate on the installed desktop entry" \
    desktop-file-validate "$desktop")
[[ -z $output ]] || fail "installed desktop entry: $output"
# validate-tree also checks that the metainfo's launchable desktop entry is installed.
quietly "appstreamcli validate-tree on the installed files" \
    appstreamcli validate-tree --no-net --strict "$root" >/dev/null
step "installed icons, desktop entry and metainfo valid"

# The package holds whichever album it was built with, so its description, metainfo and manual
# pages speak of the class's album: a number of questions or classmates would be true of one
# album only.
for text in "Description|$(dpkg-deb -f "$deb" Description)" \
    "metainfo|$(cat "$root/usr/share/metainfo/$app_id.metainfo.xml")" \
    "English manual page|$(zcat "$root/usr/share/man/man1/zorvel.1.gz")" \
    "Bulgarian manual page|$(zcat "$root/usr/share/man/bg/man1/zorvel.1.gz")"; do
    claim=$(tr '\n' ' ' <<<"${text#*|}" | LC_ALL=C.UTF-8 grep -Eio -- "$counted" | head -n 1 || true)
    [[ -z $claim ]] \
        || fail "the ${text%%|*} counts the album's content ('${claim# }'), which differs from album to album"
done
step "description, metainfo and manual pages speak of the class's album, not of one album's counts"

# One version: the changelog's top entry (which the configure step checks
# against project()), the package and the metainfo's newest release.
version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] \
    || fail "package version $(dpkg-deb -f "$deb" Version) is not the changelog's $version"
release=$(grep -o -m1 '<release version="[^"]*"' "$root/usr/share/metainfo/$app_id.metainfo.xml")
[[ $release == "<release version=\"$version\"" ]] \
    || fail "metainfo's newest release ($release) is not the changelog's $version"
[[ $(zcat "$root/usr/share/doc/zorvel/changelog.gz" | head -n 1) == "zorvel ($version) "* ]] \
    || fail "installed changelog's top entry is not for $version"
step "version $version in the changelog, the package, the metainfo"

# The protections a distribution's build flags give. Control-flow protection
# is marked in a program only when every object linked into it is marked, the
# C library's start-up files included; Debian 12's are not (nor is any
# program of its own), so there it is checked on our own objects instead.
hardening_skip=()
startup_file=$("${CXX:-c++}" -print-file-name=Scrt1.o)
if [[ $(uname -m) == x86_64 ]] && ! readelf -n "$startup_file" | grep -q 'x86 feature: IBT, SHSTK'; then
    hardening_skip=(--nocfprotection)
    unmarked=()
    while IFS= read -r -d '' object; do
        readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || unmarked+=("$object")
    done < <(find "$build" -name '*.o' -not -path '*/CMakeFiles/[0-9]*' -print0)
    ((${#unmarked[@]} == 0)) || fail "objects without the IBT/SHSTK marking (-fcf-protection): ${unmarked[*]}"
    step "control-flow protection: this system's $startup_file is unmarked; every object built here is marked"
fi
output=$(hardening-check "${hardening_skip[@]}" "$root/usr/bin/zorvel" 2>&1) \
    || { printf '%s\n' "$output" >&2; fail "hardening-check on the installed zorvel"; }
printf '%s\n' "$output"

# Lintian's errors and warnings fail the check; its information tags are shown.
output=$(lintian --display-info "$deb" 2>&1) || true
[[ -z $output ]] || printf '%s\n' "$output"
if grep -Eq '^[EW]: ' <<<"$output"; then
    fail "lintian reports errors or warnings on $(basename "$deb")"
fi
step "lintian: no error or warning"

# A clean environment, as for a fresh user: nothing from this shell (library
# or plugin paths, logging rules) can help or disturb the installed program.
mkdir -m 700 "$scratch/runtime"
status=0
(cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$scratch" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
    timeout "$run_seconds" "$root/usr/bin/zorvel" >"$scratch/run.out" 2>"$scratch/run.err") \
    || status=$?
if ((status != timeout_status)); then
    cat "$scratch/run.err" >&2
    fail "installed zorvel stopped with status $status within ${run_seconds}s"
fi
alarming=$(grep -Ev "$benign_stderr" "$scratch/run.err" || true)
if [[ -n $alarming ]]; then
    printf '%s\n' "$alarming" >&2
    fail "installed zorvel wrote the above on stderr"
fi
step "installed zorvel started and kept running for ${run_seconds}s, nothing alarming on stderr"
step "OK"
