#!/usr/bin/env bash
# Runs a test program as a Wayland client of a headless weston of its own,
# with the client's side of the protocol recorded (WAYLAND_DEBUG=client) in a
# log the test reads through ZORVEL_WAYLAND_LOG; whatever else the program
# wrote to stderr is passed on.
#
#   tests/ui/run_on_weston.sh TEST_PROGRAM [ARGS...]
#
# Exits with the test's status; when weston is not installed or cannot start,
# skips (77), or fails under CI (tests/common/unavailable.sh).
set -uo pipefail
readonly START_TIMEOUT=10
source "$(dirname "$0")/../common/unavailable.sh"

command -v weston >/dev/null || unavailable weston "weston is not installed (Debian package weston)"
work=$(mktemp -d)
westonPid=
cleanUp() {
    [[ -n $westonPid ]] && kill -TERM "$westonPid" 2>/dev/null && wait "$westonPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=zorvel-test
weston --backend=headless-backend.so --use-pixman --idle-time=0 --socket="$socket" \
    --log="$work/weston.log" >/dev/null 2>&1 &
westonPid=$!
for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    kill -0 "$westonPid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$westonPid" 2>/dev/null || [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
    unavailable weston "weston cannot run here: $(tail -n 3 "$work/weston.log" 2>/dev/null | tr '\n' ' ')"
fi

log=$work/wayland.log
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
    ZORVEL_WAYLAND_LOG="$log" "$@" 2>"$log"
status=$?
# The protocol lines start with their time stamp in brackets.
grep -v '^\[ *[0-9.]*\] ' "$log" >&2
exit "$status"
