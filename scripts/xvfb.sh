# Sourced by the scripts that need an X server of their own (tests/e2e/run.sh,
# tests/e2e/atspi.sh, tests/e2e/wayland.sh,
# tests/common/under-xvfb.sh, scripts/bench.sh): starts one Xvfb and gives the
# program under test clean surroundings on it.
#
#   startXvfb WORK_DIR [SCREEN]   SCREEN defaults to 1024x768x24
#       On success: exports DISPLAY and XDG_RUNTIME_DIR (WORK_DIR/runtime, made
#       private), unsets what would turn a Qt program away from that display
#       or scale it, sets xvfbPid and returns 0. Otherwise sets xvfbError to
#       the server's last words and returns 1.
#   stopXvfb                      stops it again; safe to call twice.

xvfbPid=
xvfbError=

startXvfb() {
    local work=$1 screen=${2:-1024x768x24} timeoutSeconds=10 displayFd i
    xvfbPid=
    xvfbError=
    if ! command -v Xvfb >/dev/null; then
        xvfbError="Xvfb is not installed (Debian package xvfb)"
        return 1
    fi
    # Xvfb picks a free display itself and writes its number to the descriptor
    # once it accepts connections. Without -noreset it resets whenever its
    # last client leaves, and a program connecting just then fails to start.
    exec {displayFd}>"$work/display"
    Xvfb -displayfd "$displayFd" -screen 0 "$screen" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfbPid=$!
    exec {displayFd}>&-
    for ((i = 0; i < timeoutSeconds * 10; ++i)); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfbPid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        xvfbError="Xvfb could not start an X server: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
        stopXvfb
        return 1
    fi
    DISPLAY=:$(tr -d '[:space:]' <"$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
    # Qt wants a private runtime folder and complains on every start without one.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

stopXvfb() {
    # SIGTERM: a killed Xvfb leaves its lock file behind and blocks its display.
    if [[ -n $xvfbPid ]] && kill -0 "$xvfbPid" 2>/dev/null; then
        kill -TERM "$xvfbPid" 2>/dev/null
        wait "$xvfbPid" 2>/dev/null
    fi
    xvfbPid=
}
