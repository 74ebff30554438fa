#!/usr/bin/env bash
# Makes the printable PDF of an album folder, in one step: installs what is
# missing (Debian 12 / Ubuntu), builds album_pdf only, and runs it. See the
# README, "Share the album with the class".
#   scripts/pdf.sh [--paper a4|letter] ALBUM OUT.pdf
set -euo pipefail
source "$(dirname "$0")/messages.sh"
usage=$(message pdf-usage "$0")
options=()
paths=()
while (($#)); do
    case $1 in
    --paper)
        (($# >= 2)) || { echo "$usage" >&2; exit 2; }
        options+=(--paper "$2")
        shift 2
        ;;
    -*)
        echo "$usage" >&2
        exit 2
        ;;
    *)
        paths+=("$1")
        shift
        ;;
    esac
done
((${#paths[@]} == 2)) || { echo "$usage" >&2; exit 2; }
# Relative paths are the caller's, so they are made absolute before the cd.
album_dir=$(realpath -m -- "${paths[0]}")
out_pdf=$(realpath -m -- "${paths[1]}")

cd "$(dirname "$0")/.."
# The album is read by album_pdf itself; the tree need not carry it.
ZORVEL_ALBUM='' scripts/setup.sh --pdf
exec build/tools/album_pdf/album_pdf "${options[@]}" "$album_dir" "$out_pdf"
