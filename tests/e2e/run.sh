#!/usr/bin/env bash
# End-to-end run of the album in a real X server: starts its own Xvfb, starts
# the built program, drives the menus with real key and mouse events
# (xdotool), and after every step checks a screenshot (check_shot) and the
# text box's copied text against the album data.
#
#   tests/e2e/run.sh [BUILD_DIR [WM]]  BUILD_DIR defaults to build, relative to
#                                      the repository root unless absolute;
#                                      WM is none (default), openbox or xfwm4
#
# Under a window manager the window gets a frame, so the bands take their pitch
# from a wider W, and the run goes on to full screen and back: the whole client
# area shows the window's colour and its bands, the controls keep their places.
#
# Prints one PASS or FAIL line per check and exits non-zero if any failed or
# the X server cannot be started. Screenshots and copied texts are kept in
# BUILD_DIR/e2e-shots (BUILD_DIR/e2e-shots-WM under a window manager).
set -uo pipefail

readonly CLIENT_WIDTH=543
readonly CLIENT_HEIGHT=441
readonly XVFB_SCREEN=1024x768x24
readonly START_TIMEOUT=10 # seconds for Xvfb and for the window to appear
readonly SETTLE=0.15      # seconds between an action and the first screenshot
readonly ATTEMPTS=15      # a state not reached after this many looks is a failure
readonly FULL_SCREEN_ROUNDS=6
readonly FULL_SCREEN_STAY=0.5 # seconds in full screen before leaving it again
# Where the text box is clicked before Ctrl+A, Ctrl+C: its middle.
readonly TEXT_CLICK_X=270
readonly TEXT_CLICK_Y=350
# Into the first menu title, whose caption starts a few pixels from the left.
readonly FIRST_TITLE_X=20

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/scripts/xvfb.sh"
source "$repo/tests/e2e/results.sh"
build=${1:-build}
[[ $build == /* ]] || build=$repo/$build
wm=${2:-none}
program=$build/src/zorvel
checker=$build/tests/e2e/check_shot
# The album as the build carries it: its texts, and its pictures as prepared.
album=$build/album/album.json
desktopEntry=$repo/packaging/org.example.Zorvel.desktop
iconFolder=$repo/packaging/icons/hicolor
shots=$build/e2e-shots
[[ $wm == none ]] || shots=$shots-$wm

started=$SECONDS

setupFailure() {
    echo "FAIL e2e: $*"
    exit 1
}

case $wm in
none) wmCommand=() ;;
openbox) wmCommand=(openbox --sm-disable) ;;
# xfwm4 keeps its settings in xfconf, which it reaches over the session bus:
# without one it stops at once ("Xfconf could not be initialized"). It gets a
# bus of its own, which ends with it.
xfwm4) wmCommand=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
*) setupFailure "unknown window manager '$wm' (none, openbox or xfwm4)" ;;
esac

missing=()
wmTools=()
case $wm in
openbox) wmTools=(openbox) ;;
xfwm4) wmTools=(xfwm4 dbus-run-session) ;;
esac
for tool in Xvfb xdotool xclip import xprop xwininfo wmctrl "${wmTools[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) ||
    setupFailure "missing ${missing[*]} (Debian packages xvfb, xdotool, xclip, imagemagick, x11-utils, wmctrl, openbox, xfwm4, dbus; scripts/setup.sh --tests installs them)"
[[ -x $program ]] || setupFailure "no program at $program; build first"
[[ -x $checker ]] || setupFailure "no checker at $checker; build with testing enabled"
[[ -f $album ]] || setupFailure "no $album; build first"
# How many participants, years and photos in each year the album the build
# carries has, read now.
read -r -a counts < <("$checker" counts --album "$album")
((${#counts[@]} >= 3)) || setupFailure "cannot read the counts of $album"
PARTICIPANT_COUNT=${counts[0]}
YEAR_COUNT=${counts[1]}
YEAR_PHOTO_COUNTS=("${counts[@]:2}")
# The steps below: the 3rd participant and the 3rd year, or the last where
# the album has fewer (the archive menu holds five years at most).
participant=$((PARTICIPANT_COUNT < 3 ? PARTICIPANT_COUNT - 1 : 2))
menuYears=$((YEAR_COUNT < 5 ? YEAR_COUNT : 5))
year=$((menuYears < 3 ? menuYears - 1 : 2))

work=$(mktemp -d)
wmPid=
appPid=

stopProcess() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanUp() {
    stopProcess "$appPid"
    stopXvfb
    # Without its X server the window manager ends by itself, and a bus
    # session around it then ends its bus too; stopping the session instead
    # would leave that bus behind.
    if [[ -n $wmPid ]]; then
        for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
            kill -0 "$wmPid" 2>/dev/null || break
            sleep 0.1
        done
        stopProcess "$wmPid"
    fi
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

startXvfb "$work" "$XVFB_SCREEN" || setupFailure "$xvfbError"
export QT_QPA_PLATFORM=xcb

rm -rf "$shots"
mkdir -p "$shots"

# A window manager announces itself on the root window once it manages windows.
if [[ $wm != none ]]; then
    "${wmCommand[@]}" >"$work/wm.log" 2>&1 &
    wmPid=$!
    for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wmPid" 2>/dev/null || break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        setupFailure "$wm did not start: $(tail -n 3 "$work/wm.log" | tr '\n' ' ')"
fi

"$program" >"$work/program.log" 2>&1 &
appPid=$!
window=$(timeout "$START_TIMEOUT" xdotool search --sync --onlyvisible --pid "$appPid" 2>/dev/null |
    head -n 1)
if [[ -z $window ]]; then
    setupFailure "the album window did not appear on $DISPLAY: $(head -c 500 "$work/program.log")"
fi

# The window's own area on the screen (inside any frame; xdotool's figures
# are off by the frame under some window managers), and the frame around it
# as the window manager states it: left, right, top, bottom.
readGeometry() {
    local line
    while IFS= read -r line; do
        case $line in
        *"Absolute upper-left X:"*) windowX=${line##* } ;;
        *"Absolute upper-left Y:"*) windowY=${line##* } ;;
        *"Width:"*) windowWidth=${line##* } ;;
        *"Height:"*) windowHeight=${line##* } ;;
        esac
    done < <(xwininfo -id "$window")
    frame=(0 0 0 0)
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null)
    if [[ $extents == *=* ]]; then
        IFS=', ' read -r -a frame <<<"${extents#*= }"
    fi
    outerWidth=$((windowWidth + frame[0] + frame[1]))
}

# A window manager frames the window a moment after it appears.
for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
    readGeometry
    [[ $wm == none ]] || ((frame[0] + frame[1] + frame[2] > 0)) && break
    sleep 0.1
done
menuBarHeight=$((windowHeight - CLIENT_HEIGHT))
# The window as it opened, to compare with after full screen.
windowed="$windowWidth x $windowHeight, frame ${frame[*]}, W = $outerWidth px"
# The client area starts right under the menu bar.
originX=$windowX
originY=$((windowY + menuBarHeight))
clientSize=${CLIENT_WIDTH}x$CLIENT_HEIGHT
size=${windowWidth}x$windowHeight
if ((windowWidth == CLIENT_WIDTH && menuBarHeight > 0)); then
    result PASS "window: $size at $windowX,$windowY, menu bar $menuBarHeight px, client area at $originX,$originY"
else
    result FAIL "window: $size, expected $CLIENT_WIDTH wide and $CLIENT_HEIGHT px plus a menu bar"
fi
if [[ $wm == none ]] || ((frame[0] + frame[1] > 0)); then
    result PASS "frame: ${frame[*]} (left right top bottom), so W = $outerWidth px"
else
    result FAIL "frame: $wm gave the window no side frame (${frame[*]})"
fi
# --sync waits for the focus without a limit of its own: a window that never
# gets it must fail the run, not hang it.
# A window manager gives the focus to the window it activates.
[[ $wm == none ]] || timeout "$START_TIMEOUT" xdotool windowactivate --sync "$window"
timeout "$START_TIMEOUT" xdotool windowfocus --sync "$window" ||
    setupFailure "the album window did not get the keyboard focus within $START_TIMEOUT s"

# What docks and task bars read: the window's class names its desktop entry,
# and its icon comes in every size the package installs.
wmClass=$(xprop -id "$window" WM_CLASS)
wmClass=${wmClass#*= }
entryClass=$(sed -n 's/^StartupWMClass=//p' "$desktopEntry")
if [[ $wmClass == "\"zorvel\", \"$entryClass\"" ]]; then
    result PASS "WM_CLASS $wmClass matches StartupWMClass=$entryClass of $(basename "$desktopEntry")"
else
    result FAIL "WM_CLASS $wmClass, but $(basename "$desktopEntry") has StartupWMClass=$entryClass"
fi
iconSizes=$(xprop -len 1000000 -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' |
    sort -n | tr '\n' ' ')
installedSizes=$(find "$iconFolder" -name '*.png' -path '*/apps/*' | sed 's|.*/\([0-9]*\)x[0-9]*/apps/.*|\1|' |
    sort -n | tr '\n' ' ')
if [[ -n $iconSizes && $iconSizes == "$installedSizes" ]]; then
    result PASS "_NET_WM_ICON sizes: ${iconSizes% }, every installed icon size"
else
    result FAIL "_NET_WM_ICON sizes: '${iconSizes% }', installed: '${installedSizes% }'"
fi

parkMouse() {
    # Off the window, so that no menu item is hovered by accident.
    xdotool mousemove "$((originX + CLIENT_WIDTH + 100))" "$((originY + CLIENT_HEIGHT + 100))"
}
parkMouse

# Screenshot NAME, then check it for STATE...; the window may still be busy
# after the last input, so look again until the checks pass or time is up.
checkShot() {
    local name=$1
    shift
    local shot=$shots/$name.png output status
    for ((attempt = 0; attempt < ATTEMPTS; ++attempt)); do
        sleep "$SETTLE"
        import -window root -depth 8 "$shot"
        output=$("$checker" shot "$shot" --album "$album" --origin "$originX,$originY" \
            --client "$clientSize" --outer-width "$outerWidth" "$@" 2>&1)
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

echo "--- Дневник by keyboard: F10 opens it on its first item, $participant down is participant $((participant + 1))"
xdotool key F10
((participant > 0)) && xdotool key --repeat "$participant" Down
xdotool key Return
checkShot 2-participant-$((participant + 1)) participant "$participant" --first-ramp --heading-ref "$heading"
checkText 2-participant-$((participant + 1)) participant "$participant"

echo "--- Дневник by mouse: a click opens it with nothing highlighted, the last participant"
xdotool mousemove "$((originX + FIRST_TITLE_X))" "$((windowY + menuBarHeight / 2))" click 1
parkMouse
xdotool key --repeat "$PARTICIPANT_COUNT" Down
xdotool key Return
checkShot 3-participant-$PARTICIPANT_COUNT participant $((PARTICIPANT_COUNT - 1)) --heading-ref "$heading"
checkText 3-participant-$PARTICIPANT_COUNT participant $((PARTICIPANT_COUNT - 1))

echo "--- Архив: year $((year + 1)), its first photo"
xdotool key F10 Right
((year > 0)) && xdotool key --repeat "$year" Down
xdotool key Right Return
checkShot 4-archive-year$((year + 1))-01 archive "$year" 0 --heading-ref "$heading"
checkText 4-archive-year$((year + 1))-01 archive "$year" 0

# Asks the window manager for full screen on or off (add or remove), then
# waits until the window's state says so and its geometry stops changing.
fullScreen() {
    local action=$1 state previous=
    wmctrl -i -r "$window" -b "$action,fullscreen"
    for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
        sleep 0.1
        state=$(xprop -id "$window" _NET_WM_STATE)
        [[ $action == add && $state == *FULLSCREEN* ]] ||
            [[ $action == remove && $state != *FULLSCREEN* ]] || continue
        readGeometry
        local current="$windowX $windowY $windowWidth $windowHeight ${frame[*]}"
        [[ $current == "$previous" ]] && break
        previous=$current
    done
    originX=$windowX
    originY=$((windowY + menuBarHeight))
    clientSize=${windowWidth}x$((windowHeight - menuBarHeight))
}

# Every picture the album has, as the window shows it: each participant's
# photo and hero panels at their sizes with the album's pictures (prepared by
# the build: cropped, fitted and turned upright), and each archive photo. Once,
# in the bare run; under a window manager the frame is what changes.
if [[ $wm == none ]]; then
    echo "--- every participant and every archive photo, by keyboard"
    for ((k = 0; k < PARTICIPANT_COUNT; ++k)); do
        xdotool key F10
        ((k > 0)) && xdotool key --repeat "$k" Down
        xdotool key Return
        checkShot "8-every-participant-$((k + 1))" participant "$k" --heading-ref "$heading"
    done
    for ((y = 0; y < menuYears; ++y)); do
        for ((n = 0; n < ${YEAR_PHOTO_COUNTS[y]}; ++n)); do
            xdotool key F10 Right
            ((y > 0)) && xdotool key --repeat "$y" Down
            xdotool key Right
            ((n > 0)) && xdotool key --repeat "$n" Down
            xdotool key Return
            checkShot "8-every-archive-year$((y + 1))-$((n + 1))" archive "$y" "$n" --heading-ref "$heading"
        done
    done
fi

if [[ $wm != none ]]; then
    echo "--- full screen: the window's colour, then its bands, over all of the client area"
    fullScreen add
    if [[ $(xprop -id "$window" _NET_WM_STATE) == *FULLSCREEN* ]]; then
        result PASS "full screen: window $windowWidth x $windowHeight at $windowX,$windowY, frame ${frame[*]}, client area $clientSize, W = $outerWidth px"
    else
        result FAIL "full screen: $wm did not make the window full screen"
    fi
    checkShot "5-fullscreen-archive-year$((year + 1))-01" archive "$year" 0
    xdotool key F10 Return
    checkShot 6-fullscreen-participant-01 participant 0

    # The frame comes back on leaving full screen; a width read from a stale
    # frame shows at once in the band pitch. A quick round trip through full
    # screen showed it in about one round of three, so there are several.
    echo "--- back from full screen, $FULL_SCREEN_ROUNDS times: W from the frame as it is now"
    for ((round = 1; round <= FULL_SCREEN_ROUNDS; ++round)); do
        if ((round > 1)); then
            wmctrl -i -r "$window" -b add,fullscreen
            sleep "$FULL_SCREEN_STAY"
        fi
        fullScreen remove
        # Back as it opened: no longer full screen, its own size, and the
        # frame, so W, as before.
        now="$windowWidth x $windowHeight, frame ${frame[*]}, W = $outerWidth px"
        if [[ $(xprop -id "$window" _NET_WM_STATE) != *FULLSCREEN* && $now == "$windowed" ]]; then
            result PASS "windowed ($round): $now, at $windowX,$windowY"
        else
            result FAIL "windowed ($round): $now, state '$(xprop -id "$window" _NET_WM_STATE)'; it opened $windowed"
        fi
        xdotool key F10 Down Return
        checkShot "7-windowed-$round-participant-02" participant 1
    done
fi

if ! kill -0 "$appPid" 2>/dev/null; then
    result FAIL "the program ended during the run: $(head -c 500 "$work/program.log")"
fi

echo "e2e: $passed passed, $failed failed in $((SECONDS - started)) s; screenshots in $shots"
((failed == 0))
