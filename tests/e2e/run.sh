#!/usr/bin/env bash
# End-to-end run of the album in a real X server: starts its own Xvfb, starts
# the built program, drives the menus with real key and mouse events
# (xdotool), and after every step checks a screenshot (check_shot) and the
# text box's copied text against the album data.
#
#   tests/e2e/run.sh [BUILD_DIR]     BUILD_DIR defaults to build, relative to
#                                    the repository root unless absolute
#
# Prints one PASS or FAIL line per check and exits non-zero if any failed or
# the X server cannot be started. Screenshots and copied texts are kept in
# BUILD_DIR/e2e-shots.
set -uo pipefail

readonly CLIENT_WIDTH=543
readonly CLIENT_HEIGHT=441
readonly XVFB_SCREEN=1024x768x24
readonly START_TIMEOUT=10 # seconds for Xvfb and for the window to appear
readonly SETTLE=0.15      # seconds between an action and the first screenshot
readonly ATTEMPTS=15      # a state not reached after this many looks is a failure
readonly PARTICIPANT_COUNT=26
# Where the text box is clicked before Ctrl+A, Ctrl+C: its middle.
readonly TEXT_CLICK_X=270
readonly TEXT_CLICK_Y=350
# Into the first menu title, whose caption starts a few pixels from the left.
readonly FIRST_TITLE_X=20

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$repo/$build
program=$build/src/zorvel
checker=$build/tests/e2e/check_shot
# The album as the build carries it: its texts, and its pictures as prepared.
album=$build/album/album.json
shots=$build/e2e-shots

failed=0
passed=0
started=$SECONDS

setupFailure() {
    echo "FAIL e2e: $*"
    exit 1
}

missing=()
for tool in Xvfb xdotool xclip import; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) ||
    setupFailure "missing ${missing[*]} (Debian packages xvfb, xdotool, xclip, imagemagick)"
[[ -x $program ]] || setupFailure "no program at $program; build first"
[[ -x $checker ]] || setupFailure "no checker at $checker; build with testing enabled"

work=$(mktemp -d)
xvfbPid=
appPid=

stopProcess() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    # SIGTERM: a killed Xvfb leaves its lock file behind and blocks its display.
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanUp() {
    stopProcess "$appPid"
    stopProcess "$xvfbPid"
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number to the descriptor
# once it accepts connections. Without -noreset it resets whenever its last
# client leaves, and a program connecting just then fails to start.
exec {displayFd}>"$work/display"
Xvfb -displayfd "$displayFd" -screen 0 "$XVFB_SCREEN" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfbPid=$!
exec {displayFd}>&-
for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfbPid" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    setupFailure "Xvfb could not start an X server: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
fi
DISPLAY=:$(tr -d '[:space:]' <"$work/display")
export DISPLAY
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

rm -rf "$shots"
mkdir -p "$shots"

result() {
    if [[ $1 == PASS ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
    echo "$1 $2"
}

"$program" >"$work/program.log" 2>&1 &
appPid=$!
window=$(timeout "$START_TIMEOUT" xdotool search --sync --onlyvisible --pid "$appPid" 2>/dev/null |
    head -n 1)
if [[ -z $window ]]; then
    setupFailure "the album window did not appear on $DISPLAY: $(head -c 500 "$work/program.log")"
fi

while IFS='=' read -r key value; do
    case $key in
    X) windowX=$value ;;
    Y) windowY=$value ;;
    WIDTH) windowWidth=$value ;;
    HEIGHT) windowHeight=$value ;;
    esac
done < <(xdotool getwindowgeometry --shell "$window")
menuBarHeight=$((windowHeight - CLIENT_HEIGHT))
# With no window manager the window has no frame and the client area starts
# right under the menu bar.
originX=$windowX
originY=$((windowY + menuBarHeight))
size=${windowWidth}x$windowHeight
if ((windowWidth == CLIENT_WIDTH && menuBarHeight > 0)); then
    result PASS "window: $size at $windowX,$windowY, menu bar $menuBarHeight px, client area at $originX,$originY"
else
    result FAIL "window: $size, expected $CLIENT_WIDTH wide and $CLIENT_HEIGHT px plus a menu bar"
fi
# --sync waits for the focus without a limit of its own: a window that never
# gets it must fail the run, not hang it.
timeout "$START_TIMEOUT" xdotool windowfocus --sync "$window" ||
    setupFailure "the album window did not get the keyboard focus within $START_TIMEOUT s"

parkMouse() {
    # Off the window, so that no menu item is hovered by accident.
    xdotool mousemove "$((originX + CLIENT_WIDTH + 100))" "$((originY + CLIENT_HEIGHT + 100))"
}
parkMouse

# Screenshot NAME, then check it for STATE...; the window may still be busy
# after the last input, so look again until the checks pass or time is up.
# Turns the checker's PASS/FAIL lines into results; anything else it printed
# is a failure too.
reportChecks() {
    local line
    while IFS= read -r line; do
        case $line in
        PASS\ *) result PASS "${line#PASS }" ;;
        FAIL\ *) result FAIL "${line#FAIL }" ;;
        *) result FAIL "check_shot: $line" ;;
        esac
    done <<<"$1"
}

checkShot() {
    local name=$1
    shift
    local shot=$shots/$name.png output status
    for ((attempt = 0; attempt < ATTEMPTS; ++attempt)); do
        sleep "$SETTLE"
        import -window root -depth 8 "$shot"
        output=$("$checker" shot "$shot" --album "$album" --origin "$originX,$originY" "$@" 2>&1)
        status=$?
        ((status == 0)) && break
        ((status == 1)) || break # not a mismatch but an error: no use looking again
    done
    reportChecks "$output"
}

# Copies the whole text box with Ctrl+A, Ctrl+C and checks it for STATE...
checkText() {
    local name=$1
    shift
    local copied=$shots/$name.txt output status
    xdotool mousemove "$((originX + TEXT_CLICK_X))" "$((originY + TEXT_CLICK_Y))" click 1
    parkMouse
    xdotool key ctrl+a ctrl+c
    for ((attempt = 0; attempt < ATTEMPTS; ++attempt)); do
        sleep "$SETTLE"
        xclip -o -selection clipboard >"$copied" 2>/dev/null
        output=$("$checker" text "$copied" --album "$album" "$@" 2>&1)
        status=$?
        ((status == 0)) && break
        ((status == 1)) || break
    done
    reportChecks "$output"
}

heading=$shots/1-start.png

echo "--- the window as it opens"
checkShot 1-start start
checkText 1-start start

echo "--- Дневник by keyboard: F10 opens it on its first item, two down is the 3rd participant"
xdotool key F10 Down Down Return
checkShot 2-participant-03 participant 2 --first-ramp --heading-ref "$heading"
checkText 2-participant-03 participant 2

echo "--- Дневник by mouse: a click opens it with nothing highlighted, the last participant"
xdotool mousemove "$((originX + FIRST_TITLE_X))" "$((windowY + menuBarHeight / 2))" click 1
parkMouse
xdotool key --repeat "$PARTICIPANT_COUNT" Down
xdotool key Return
checkShot 3-participant-26 participant 25 --heading-ref "$heading"
checkText 3-participant-26 participant 25

echo "--- Архив: the 3rd year's first photo"
xdotool key F10 Right Down Down Right Return
checkShot 4-archive-C01 archive 2 0 --heading-ref "$heading"
checkText 4-archive-C01 archive 2 0

if ! kill -0 "$appPid" 2>/dev/null; then
    result FAIL "the program ended during the run: $(head -c 500 "$work/program.log")"
fi

echo "e2e: $passed passed, $failed failed in $((SECONDS - started)) s; screenshots in $shots"
((failed == 0))
