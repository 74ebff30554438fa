#!/usr/bin/env bash
# Makes your class's album folder from what you collected, in one step:
# installs what is missing (Debian 12 / Ubuntu), builds album_import only, and
# runs it. See the README, "Make your own class's album".
#   scripts/import.sh SOURCE ALBUM [--web-address ADDRESS]
# Open the album after with: ZORVEL_ALBUM=ALBUM scripts/run.sh
set -euo pipefail
source "$(dirname "$0")/messages.sh"
usage=$(message import-usage "$0")
options=()
folders=()
while (($#)); do
    case $1 in
    --web-address)
        (($# >= 2)) || { echo "$usage" >&2; exit 2; }
        options+=(--web-address "$2")
        shift 2
        ;;
    -*)
        echo "$usage" >&2
        exit 2
        ;;
    *)
        folders+=("$1")
        shift
        ;;
    esac
done
((${#folders[@]} == 2)) || { echo "$usage" >&2; exit 2; }
# Relative folders are the caller's, so they are made absolute before the cd.
source_dir=$(realpath -m -- "${folders[0]}")
album_dir=$(realpath -m -- "${folders[1]}")

cd "$(dirname "$0")/.."
# The album being made is not built here: the import does not need one.
ZORVEL_ALBUM='' scripts/setup.sh --import
exec build/tools/album_import/album_import "${options[@]}" "$source_dir" "$album_dir"
