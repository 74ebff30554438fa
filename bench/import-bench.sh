#!/usr/bin/env bash
# Whole-process timing of album_import against copying the same files: a class
# of 24 with 12-megapixel phone-sized photos (drawn here by ImageMagick, no
# photo of anyone) named as Google Forms' upload folder names them, their heroes
# as Microsoft Forms' does, and a two-year archive. Prints the median of
# several runs of
#   cp -r SOURCE          the files alone, the floor any import stands on
#   first import          into a new album folder: every picture read once
#   re-import             into the album made before, after the answers changed
# and the re-import's ratio to the copy, against its target of 2x.
#   bench/import-bench.sh ALBUM_IMPORT [RUNS]
# Exits non-zero when the re-import is over its target or a run failed.
set -euo pipefail
import=${1:?usage: import-bench.sh ALBUM_IMPORT [RUNS]}
runs=${2:-5}
classmates=24
target=2.0

# On the disk the teacher's files are on, not in a memory file system, so the
# copy and the import meet the same disk; the scratch folder is removed after.
scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/zorvel-import-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
source=$scratch/source
mkdir -p "$source/photos" "$source/heroes" "$source/archive/1. клас" "$source/archive/2. клас"

# Two photos of 4000x3000 with grain, so JPEG cannot make them trivially small
# (about 2.4 MB each, as a phone's); each classmate gets a copy of one.
convert -size 4000x3000 gradient:'#c04030'-'#2060c0' -attenuate 0.4 +noise Gaussian \
    -quality 88 -sampling-factor 2x2 "$scratch/a.jpg"
convert -size 4000x3000 gradient:'#30a060'-'#e0c020' -attenuate 0.4 +noise Gaussian \
    -quality 88 -sampling-factor 2x2 "$scratch/b.jpg"
convert -size 600x600 radial-gradient:'#ffd040'-'#d02080' "$scratch/hero.png"
{
    printf 'Име,Любим цвят,Любим предмет,Какво обичаш да правиш?\r\n'
    for i in $(seq "$classmates"); do
        printf 'Съученик %02d,тюркоазено,Математика,Рисувам\r\n' "$i"
    done
} >"$source/answers.csv"
# Each picture found by the classmate's name, as the form services write it.
for i in $(seq "$classmates"); do
    name=$(printf 'Съученик %02d' "$i")
    photo="$source/photos/IMG_$((4000 + i)) - $name.jpg"
    if ((i % 2)); then cp "$scratch/a.jpg" "$photo"; else cp "$scratch/b.jpg" "$photo"; fi
    cp "$scratch/hero.png" "$source/heroes/IMG_$((5000 + i))_$name.png"
done
for y in 1 2; do
    for p in 1 2 3; do
        cp "$scratch/a.jpg" "$source/archive/$y. клас/Снимка $p.jpg"
    done
done
sync

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
timed() {
    local start end
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

copies=() firsts=() reimports=()
for _ in $(seq "$runs"); do
    rm -rf "$scratch/copy" "$scratch/album"
    copies+=("$(timed cp -r "$source" "$scratch/copy")")
    firsts+=("$(timed "$import" "$source" "$scratch/album")")
    # The answers changed, as they do between two imports.
    sed -i 's/Рисувам/Рисувам и чета/' "$source/answers.csv"
    reimports+=("$(timed "$import" "$source" "$scratch/album")")
done

copy=$(printf '%s\n' "${copies[@]}" | median)
first=$(printf '%s\n' "${firsts[@]}" | median)
again=$(printf '%s\n' "${reimports[@]}" | median)
size=$(du -sm "$source" | cut -f1)
printf 'album_import, %d classmates with 12-megapixel photos (%s MB), medians of %d runs:\n' \
    "$classmates" "$size" "$runs"
printf '  cp -r of the source     %8.3f s\n' "$copy"
printf '  first import            %8.3f s  = %6.2fx the copy (every picture read once)\n' \
    "$first" "$(awk -v a="$first" -v b="$copy" 'BEGIN { print a / b }')"
ratio=$(awk -v a="$again" -v b="$copy" 'BEGIN { print a / b }')
verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? 1 : 0 }')
printf '  re-import               %8.3f s  = %6.2fx the copy  target <= %.2fx  %s\n' \
    "$again" "$ratio" "$target" "$([[ $verdict == 1 ]] && echo OK || echo OVER)"
[[ $verdict == 1 ]]
