#!/usr/bin/env bash
# Makes the web pages of an album folder, in one step: installs what is missing (Debian 12 /
# Ubuntu), builds album_web only, and runs it. See the README, "Share the album with the class".
#   scripts/web.sh [--zip] ALBUM OUT_DIR
set -euo pipefail
source "$(dirname "$0")/messages.sh"
usage=$(message web-usage "$0")
zip=()
if [[ ${1:-} == --zip ]]; then
    zip=(--zip)
    shift
fi
if (($# != 2)) || [[ $1 == -* || $2 == -* ]]; then
    echo "$usage" >&2
    exit 2
fi
# Relative paths are the caller's, so they are made absolute before the cd.
album_dir=$(realpath -m -- "$1")
out_dir=$(realpath -m -s -- "$2")

cd "$(dirname "$0")/.."
# The album is read by album_web itself; the tree need not carry it.
ZORVEL_ALBUM='' scripts/setup.sh --web
exec build/tools/album_web/album_web "${zip[@]}" "$album_dir" "$out_dir"
