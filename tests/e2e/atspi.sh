#!/usr/bin/env bash
# The album as a screen reader meets it: starts its own Xvfb and D-Bus
# session with the accessibility bus, starts the built program with Qt's
# AT-SPI bridge on, and lets tests/e2e/atspi_walk.py walk the window over
# AT-SPI, drive the menus with real keys and listen to the events.
#
#   tests/e2e/atspi.sh [BUILD_DIR [ALBUM_JSON]]
#       BUILD_DIR defaults to build, relative to the repository root unless
#       absolute; ALBUM_JSON is the album that build carries (by default
#       BUILD_DIR/album/album.json, as the build prepared it), whose captions
#       and picture descriptions the walk expects to hear.
#
# Prints one PASS or FAIL line per check and exits non-zero if any failed
# or what it needs cannot be started.
set -uo pipefail

readonly START_TIMEOUT=10 # seconds for Xvfb and for the window to appear

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/scripts/xvfb.sh"
build=${1:-build}
[[ $build == /* ]] || build=$repo/$build
program=$build/src/zorvel
album=${2:-$build/album/album.json}
# Debian's own Python, where python3-pyatspi is installed.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x $candidate ]] && launcher=$candidate && break
done

setupFailure() {
    echo "FAIL atspi: $*"
    exit 1
}

missing=()
for tool in Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ -n $launcher ]] || missing+=(at-spi-bus-launcher)
"$python" -c 'import pyatspi' 2>/dev/null || missing+=(pyatspi)
((${#missing[@]} == 0)) ||
    setupFailure "missing ${missing[*]} (Debian packages xvfb, xdotool, dbus, at-spi2-core, python3-pyatspi)"
[[ -x $program ]] || setupFailure "no program at $program; build first"

work=$(mktemp -d)
cleanUp() {
    stopXvfb
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

startXvfb "$work" || setupFailure "$xvfbError"
export PROGRAM=$program ALBUM=$album PYTHON=$python LAUNCHER=$launcher WORK=$work
export START_TIMEOUT WALK=$repo/tests/e2e/atspi_walk.py

# Everything on the session bus lives and ends with this one session. The
# bridge is on whatever the desktop's settings say, as with a screen reader
# running.
dbus-run-session -- bash -c '
    "$LAUNCHER" --launch-immediately >"$WORK/launcher.log" 2>&1 &
    launcherPid=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$PROGRAM" >"$WORK/program.log" 2>&1 &
    programPid=$!
    window=$(timeout "$START_TIMEOUT" xdotool search --sync --onlyvisible --pid "$programPid" 2>/dev/null | head -n 1)
    if [[ -z $window ]]; then
        echo "FAIL atspi: the album window did not appear: $(head -c 500 "$WORK/program.log")"
        status=1
    else
        xdotool windowfocus --sync "$window"
        "$PYTHON" "$WALK" --pid "$programPid" --album "$ALBUM"
        status=$?
        if ! kill -0 "$programPid" 2>/dev/null; then
            echo "FAIL atspi: the program ended during the walk: $(head -c 500 "$WORK/program.log")"
            status=1
        fi
    fi
    kill -TERM "$programPid" "$launcherPid" 2>/dev/null
    wait "$programPid" "$launcherPid" 2>/dev/null
    exit "$status"
' 2> >(grep -v -e "Failed to set fd limit" -e "Activating service" -e "Successfully activated" \
    -e "SpiRegistry daemon" >&2)
status=$?
echo "atspi: $( ((status == 0)) && echo passed || echo failed)"
exit "$status"
