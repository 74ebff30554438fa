#!/usr/bin/env bash
# Builds the committed HEAD twice, from two fresh clones in unrelated folders,
# and checks that both give the same program and the same .deb, bit for bit.
# The second clone differs in everything a build must not depend on: its path,
# the modification times of its files, the time of day, the time zone and the
# umask; it reuses nothing from the first. Only the program and what the
# package needs are built (no tests, no benchmarks). The first build may take
# compiled objects from ccache, as every tree of the test command does; the
# second compiles everything itself (CCACHE_DISABLE), so an object that does
# not come out the same when compiled again cannot hide behind a cached copy.
# On a difference, says which sections of the program or which parts of the
# package differ.
# Uncommitted changes are not part of the check: commit first.
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf 'check-reproducible: %s\n' "$*"; }
fail() {
    printf 'check-reproducible: FAILED: %s\n' "$*" >&2
    exit 1
}

for tool in git cmake cpack ninja dpkg-deb sha256sum readelf objcopy; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --tests installs it)"
done

source_repo=$(pwd)
commit=$(git rev-parse HEAD)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
started=$SECONDS

# build TREE [ENV...]: clones HEAD into TREE, builds the program and the .deb
# with the given environment, leaves them as TREE.zorvel and TREE.deb.
build() {
    local tree=$1
    shift
    git clone --quiet --no-local --no-checkout "$source_repo" "$tree"
    git -C "$tree" checkout --quiet --detach "$commit"
    if [[ -n ${perturb:-} ]]; then
        # Every file and folder a different, made-up modification time.
        find "$tree" -exec touch -h -d '2003-04-05 06:07:08' {} +
        touch -d '2011-11-11 11:11:11' "$tree/CMakeLists.txt"
    fi
    env "$@" cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DZORVEL_BUILD_BENCHMARKS=OFF >"$tree.log" 2>&1 \
        || { cat "$tree.log" >&2; fail "configuring $tree"; }
    env "$@" cmake --build "$tree/build" --parallel "$(nproc)" --target zorvel >>"$tree.log" 2>&1 \
        || { cat "$tree.log" >&2; fail "building $tree"; }
    (cd "$tree/build" && env "$@" cpack -G DEB -B "$tree.out") >>"$tree.log" 2>&1 \
        || { cat "$tree.log" >&2; fail "packing $tree"; }
    local programs=() debs=("$tree.out"/*.deb)
    mapfile -t programs < <(find "$tree/build" -type f -name zorvel -perm -u+x)
    ((${#programs[@]} == 1)) || fail "expected one built zorvel in $tree/build, found ${#programs[@]}"
    ((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "cpack did not write one .deb for $tree"
    cp "${programs[0]}" "$tree.zorvel"
    cp "${debs[0]}" "$tree.deb"
    dpkg-deb -x "$tree.deb" "$tree.root"
}

# Each ELF section's name and hash, one a line in the file's order.
section_hashes() {
    local file=$1 section
    for section in $(readelf -SW "$file" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p'); do
        rm -f "$scratch/section"
        objcopy --dump-section "$section=$scratch/section" "$file" "$scratch/discard" 2>/dev/null || true
        [[ -f $scratch/section ]] || : >"$scratch/section"
        printf '%s %s\n' "$section" "$(sha256sum <"$scratch/section" | cut -c1-16)"
    done
}

explain_program() {
    local what=$1 one=$2 two=$3
    echo "$what: sections that differ (first build's name and hash, second's):" >&2
    paste -d' ' <(section_hashes "$one") <(section_hashes "$two") \
        | awk '$1 != $3 || $2 != $4' >&2
}

explain_deb() {
    echo ".deb: files whose listing differs (mode, owner, size, time, path):" >&2
    diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2") >&2 || true
    echo ".deb: control fields:" >&2
    diff <(dpkg-deb -I "$1") <(dpkg-deb -I "$2") >&2 || true
    echo ".deb: installed files whose content differs:" >&2
    diff -rq "$3" "$4" >&2 || true
    if ! cmp -s "$3/usr/bin/zorvel" "$4/usr/bin/zorvel"; then
        explain_program "installed usr/bin/zorvel" "$3/usr/bin/zorvel" "$4/usr/bin/zorvel"
    fi
}

step "building $commit in $scratch/first"
build "$scratch/first/zorvel" TZ=UTC
step "first build done after $((SECONDS - started)) s"
step "building it again in $scratch/second-tree/elsewhere, other file times, time zone and umask, compiling afresh"
(umask 0027 && perturb=yes build "$scratch/second-tree/elsewhere/zorvel-source" TZ=Pacific/Kiritimati LANG=C.UTF-8 \
    CCACHE_DISABLE=1)
step "second build done after $((SECONDS - started)) s"

one=$scratch/first/zorvel
two=$scratch/second-tree/elsewhere/zorvel-source
status=0
program_sums=$(sha256sum "$one.zorvel" "$two.zorvel" | cut -d' ' -f1 | sort -u)
deb_sums=$(sha256sum "$one.deb" "$two.deb" | cut -d' ' -f1 | sort -u)
if [[ $(wc -l <<<"$program_sums") -ne 1 ]]; then
    explain_program "zorvel (as built)" "$one.zorvel" "$two.zorvel"
    status=1
    step "zorvel differs between the builds"
else
    step "zorvel identical: sha256 $program_sums"
fi
if [[ $(wc -l <<<"$deb_sums") -ne 1 ]]; then
    explain_deb "$one.deb" "$two.deb" "$one.root" "$two.root"
    status=1
    step ".deb differs between the builds"
else
    step "$(basename "$(ls "$one.out"/*.deb)") identical: sha256 $deb_sums"
fi
((status == 0)) || fail "the two builds differ (see above)"
step "OK in $((SECONDS - started)) s"
