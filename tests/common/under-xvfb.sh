#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) with Qt's xcb platform, so a test draws into
# a real window through the system's fonts, as the program does on a desktop.
#   tests/common/under-xvfb.sh COMMAND [ARG...]
# Exits with the command's status; 1 when no X server could be started.
set -uo pipefail

readonly SCREEN=1024x768x24
readonly START_TIMEOUT=10 # seconds for Xvfb to say which display it took

command -v Xvfb >/dev/null || {
    echo "under-xvfb: Xvfb is missing (scripts/setup.sh --tests installs xvfb)" >&2
    exit 1
}
scratch=$(mktemp -d)
# -displayfd picks a free display and writes its number; -noreset keeps the server from
# resetting whenever its last client leaves, which a starting client can trip over.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$SCREEN" 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb=$!
# SIGTERM, not SIGKILL: a killed server leaves a lock file that blocks its display later.
trap 'kill -TERM "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT

for ((tenth = 0; tenth < START_TIMEOUT * 10; ++tenth)); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
display=$(head -n 1 "$scratch/display" 2>/dev/null)
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "under-xvfb: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi

DISPLAY=:$display QT_QPA_PLATFORM=xcb "$@"
