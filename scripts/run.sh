#!/usr/bin/env bash
# Installs and builds what the program needs, and only that (scripts/setup.sh),
# then opens the album.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/messages.sh
scripts/setup.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    message no-display "$PWD/build/src/zorvel" >&2
    exit 1
fi
exec build/src/zorvel
