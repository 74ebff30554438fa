#!/usr/bin/env bash
# Installs and builds what the program needs, and only that (scripts/setup.sh),
# then opens the album.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display to open the album on; to run it anyway without one: xvfb-run -a $PWD/build/src/zorvel (xvfb-run comes with the xvfb and xauth packages)" >&2
    exit 1
fi
exec build/src/zorvel
