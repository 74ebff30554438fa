#!/usr/bin/env bash
# The lines the teacher's scripts print themselves, word for word, in the
# language the tools speak: Bulgarian under a Bulgarian locale (by LANG, by
# LC_MESSAGES, or anywhere in LANGUAGE, as Qt reads it), English otherwise and
# under LC_ALL=C. Each script is run up to the line it prints, never as far as
# installing or building: the usages come first, and run.sh is run from a copy
# whose setup.sh does nothing.
#   check_script_messages.sh REPOSITORY
set -uo pipefail
repo=${1:?usage: check_script_messages.sh REPOSITORY}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A copy of run.sh and what it sources, with a set-up that has nothing to do.
mkdir -p "$scratch/tree/scripts"
cp "$repo/scripts/run.sh" "$repo/scripts/messages.sh" "$scratch/tree/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$scratch/tree/scripts/setup.sh"
chmod +x "$scratch/tree/scripts/"*.sh

# expect NAME LOCALE STATUS LINE -- COMMAND...: the command's stderr is LINE.
expect() {
    local name=$1 locale=$2 status=$3 line=$4
    shift 5
    local got code
    got=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY -u WAYLAND_DISPLAY \
        -u QT_QPA_PLATFORM -u ZORVEL_ALBUM $locale "$@" 2>&1 >/dev/null)
    code=$?
    if [[ $got != "$line" || $code != "$status" ]]; then
        printf 'FAIL %s (%s)\n  expected (exit %s): %s\n  got      (exit %s): %s\n' \
            "$name" "$locale" "$status" "$line" "$code" "$got"
        failures=$((failures + 1))
    else
        printf 'PASS %s (%s)\n' "$name" "$locale"
    fi
}

bg=LANG=bg_BG.UTF-8
en=LANG=C.UTF-8
run=$scratch/tree/scripts/run.sh
expect "run.sh without a display" "$bg" 1 \
    "Няма екран, на който да се отвори албумът; за да го пуснете и без екран: xvfb-run -a $scratch/tree/build/src/zorvel (xvfb-run идва с пакетите xvfb и xauth)" \
    -- "$run"
expect "run.sh without a display" "$en" 1 \
    "No display to open the album on; to run it anyway without one: xvfb-run -a $scratch/tree/build/src/zorvel (xvfb-run comes with the xvfb and xauth packages)" \
    -- "$run"
expect "run.sh without a display, Bulgarian by LC_MESSAGES" "LC_MESSAGES=bg_BG.UTF-8 LANG=C" 1 \
    "Няма екран, на който да се отвори албумът; за да го пуснете и без екран: xvfb-run -a $scratch/tree/build/src/zorvel (xvfb-run идва с пакетите xvfb и xauth)" \
    -- "$run"
expect "run.sh without a display, Bulgarian second in LANGUAGE" "LANGUAGE=en:bg LANG=C" 1 \
    "Няма екран, на който да се отвори албумът; за да го пуснете и без екран: xvfb-run -a $scratch/tree/build/src/zorvel (xvfb-run идва с пакетите xvfb и xauth)" \
    -- "$run"
expect "run.sh without a display, LC_ALL over LANG" "LC_ALL=C LANG=bg_BG.UTF-8" 1 \
    "No display to open the album on; to run it anyway without one: xvfb-run -a $scratch/tree/build/src/zorvel (xvfb-run comes with the xvfb and xauth packages)" \
    -- "$run"

import=$repo/scripts/import.sh
expect "import.sh usage" "$bg" 2 \
    "употреба: $import ПАПКА_С_ДАННИ ПАПКА_ЗА_АЛБУМА [--web-address АДРЕС]" -- "$import"
expect "import.sh usage" "$en" 2 "usage: $import SOURCE ALBUM [--web-address ADDRESS]" \
    -- "$import"
pdf=$repo/scripts/pdf.sh
expect "pdf.sh usage" "$bg" 2 \
    "употреба: $pdf [--paper a4|letter] ПАПКА_НА_АЛБУМА ФАЙЛ.pdf" -- "$pdf" --paper
expect "pdf.sh usage" "$en" 2 "usage: $pdf [--paper a4|letter] ALBUM OUT.pdf" -- "$pdf" one
web=$repo/scripts/web.sh
expect "web.sh usage" "$bg" 2 \
    "употреба: $web [--zip] ПАПКА_НА_АЛБУМА ПАПКА_ЗА_СТРАНИЦИТЕ" -- "$web" --zip one
expect "web.sh usage" "$en" 2 "usage: $web [--zip] ALBUM OUT_DIR" -- "$web" one two three
setup=$repo/scripts/setup.sh
expect "setup.sh usage" "$bg" 2 \
    "употреба: $setup [--tests | --bench | --import | --pdf | --web]" -- "$setup" --everything
expect "setup.sh usage" "$en" 2 "usage: $setup [--tests | --bench | --import | --pdf | --web]" \
    -- "$setup" --everything

# The rest are lines in the middle of a run: said by the same table.
album=$scratch/no-album
expect "ZORVEL_ALBUM without album.json" "$bg" 1 \
    "ZORVEL_ALBUM е „$album“, но в нея няма album.json: посочете папката на албума, която album_import е направил, или папка, подредена като album/" \
    -- bash -c "ZORVEL_ALBUM='$album'; source '$repo/scripts/album-option.sh'; albumOptionFor build"
expect "ZORVEL_ALBUM without album.json" "$en" 1 \
    "ZORVEL_ALBUM is '$album', which has no album.json: name the album folder that album_import made, or one laid out like album/" \
    -- bash -c "ZORVEL_ALBUM='$album'; source '$repo/scripts/album-option.sh'; albumOptionFor build"
expect "what setup.sh installs" "$bg" 0 "Инсталиране: xvfb xauth" \
    -- bash -c "source '$repo/scripts/messages.sh'; message installing 'xvfb xauth' >&2"
expect "what setup.sh installs" "$en" 0 "Installing: xvfb xauth" \
    -- bash -c "source '$repo/scripts/messages.sh'; message installing 'xvfb xauth' >&2"
expect "what setup.sh installs while it builds" "$bg" 0 \
    "Инсталиране, докато тече компилирането: xvfb xauth (изходът на apt: /tmp/apt.log)" \
    -- bash -c "source '$repo/scripts/messages.sh'; message installing-alongside 'xvfb xauth' /tmp/apt.log >&2"
expect "what setup.sh installs while it builds" "$en" 0 \
    "Installing while the build runs: xvfb xauth (apt's output: /tmp/apt.log)" \
    -- bash -c "source '$repo/scripts/messages.sh'; message installing-alongside 'xvfb xauth' /tmp/apt.log >&2"

((failures == 0)) || { echo "$failures script messages wrong"; exit 1; }
