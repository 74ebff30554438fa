#!/usr/bin/env bash
# Makes an album of phone photos for the PDF benchmark in OUT_DIR: 26 classmates, each with a
# 12-megapixel photo (4000x3000 JPEG as phones write it: Exif only, half of them stored sideways
# with orientation 6), a 1600x1600 hero, and five school years of four 12-megapixel photos.
# The pictures are drawn here (a fractal texture with noise, no photo of anyone); four
# drawings are shared round the files, which are still separate files to decode.
#
#   bench/make-phone-album.sh [--distinct] OUT_DIR
#
# --distinct: every picture different from every other (each drawing shifted its own way), as a
# real class's are: for measuring what keeps each distinct picture once (the web album's size).
# Takes about a minute longer.
#
# Needs ImageMagick and exiftool. Takes a minute or so; a folder made before is reused.
set -euo pipefail
distinct=false
if [[ ${1:-} == --distinct ]]; then
    distinct=true
    shift
fi
out=${1:?usage: make-phone-album.sh [--distinct] OUT_DIR}
classmates=26
years=5
photos_per_year=4
if [[ -f $out/album.json ]]; then
    exit 0
fi
mkdir -p "$out/pictures"
p=$out/pictures

# Fixed seeds, so every run of the benchmark works on the same pictures.
convert -seed 7 -size 4000x3000 plasma:fractal -blur 0x1 -attenuate 0.25 +noise Gaussian \
    -quality 92 "$p/base-0.jpg"
for v in 1 2 3; do
    convert "$p/base-0.jpg" -modulate 100,110,$((100 + v * 40)) -roll +$((v * 700))+$((v * 400)) \
        -quality 92 "$p/base-$v.jpg"
done
convert "$p/base-1.jpg" -gravity center -crop 1600x1600+0+0 +repage -quality 90 "$p/hero-base.jpg"

# copy SOURCE TARGET NUMBER: the drawing as it is, or shifted by its number with --distinct.
copy() {
    if $distinct; then
        convert "$1" -roll +$(($3 * 131))+$(($3 * 71)) -quality 92 "$2"
    else
        cp "$1" "$2"
    fi
}

json_list() { local IFS=,; echo "[$*]"; }
participants=()
for ((k = 1; k <= classmates; ++k)); do
    n=$(printf '%02d' "$k")
    copy "$p/base-$((k % 4)).jpg" "$p/photo-$n.jpg" "$k"
    exiftool -q -overwrite_original -JFIF:all= -Make=Phone -Model=Phone12 "$p/photo-$n.jpg"
    if ((k % 2 == 0)); then
        exiftool -q -overwrite_original -IFD0:Orientation=6 -n "$p/photo-$n.jpg"
    fi
    copy "$p/hero-base.jpg" "$p/hero-$n.jpg" "$k"
    answers=()
    for ((i = 1; i <= 14; ++i)); do
        answers+=("\"Отговор $i на съученик $n: малко повече текст, какъвто пишат децата.\"")
    done
    answers[2]="\"Първи ред на дълъг отговор.\\nВтори ред.\\nТрети ред на участник $n.\""
    participants+=("{\"caption\": \"Съученик $n Фамилия$n\", \"answers\": $(json_list "${answers[@]}"), \"colour\": [$((k * 9 % 256)), $((k * 37 % 256)), $((k * 71 % 256))], \"photo\": \"pictures/photo-$n.jpg\", \"hero\": \"pictures/hero-$n.jpg\"}")
done
yearList=()
for ((y = 1; y <= years; ++y)); do
    shots=()
    for ((n = 1; n <= photos_per_year; ++n)); do
        name=archive-$y-$n.jpg
        copy "$p/base-$(((y + n) % 4)).jpg" "$p/$name" $((y * 10 + n))
        shots+=("{\"caption\": \"Снимка $y.$n\", \"picture\": \"pictures/$name\", \"description\": \"Класът на екскурзия, година $y, снимка $n.\"}")
    done
    yearList+=("{\"caption\": \"$y. година\", \"photos\": $(json_list "${shots[@]}")}")
done
questions=()
for ((i = 1; i <= 14; ++i)); do
    questions+=("\"$(printf '%02d' "$i"). Въпрос номер $i?\"")
done
rm "$p"/base-*.jpg "$p/hero-base.jpg"
cat >"$out/album.json" <<JSON
{
  "webAddress": "www.example.org",
  "introduction": ["Албум с телефонни снимки за измерване на PDF-а."],
  "questions": $(json_list "${questions[@]}"),
  "participants": $(json_list "${participants[@]}"),
  "years": $(json_list "${yearList[@]}")
}
JSON
