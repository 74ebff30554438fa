#!/usr/bin/env bash
# End-to-end run of the album on a real Wayland compositor: starts its own
# Xvfb, weston inside it (weston's X11 back-end, so that xdotool's pointer and
# keys in the X screen reach the album as Wayland input), and the built program
# as a Wayland client. Drives start-up, a classmate and an archive photo by
# keyboard and by mouse, the title bar's maximize button there and back, and a
# double click on the title bar, and after every step checks a screenshot of
# weston's output with check_shot, as tests/e2e/run.sh does under X11.
#
#   tests/e2e/wayland.sh [BUILD_DIR]   BUILD_DIR defaults to build, relative to
#                                      the repository root unless absolute
#
# On Wayland Qt draws the window's frame itself and the compositor places the
# window where it likes, so the client area is found in each screenshot as the
# extent of the window's own colour, and Qt's frame around it is measured out
# to the desktop's colour. The bands take their pitch from W, the client width
# plus that frame's left and right sides.
#
# Prints one PASS or FAIL line per check and exits non-zero if any failed;
# exits 77 (a skip for ctest; a failure under CI=true) when weston is not
# installed or cannot start.
# Screenshots are kept in BUILD_DIR/e2e-shots-wayland.
set -uo pipefail

readonly XVFB_SCREEN=1024x768x24
readonly OUTPUT_WIDTH=1024
readonly OUTPUT_HEIGHT=768
readonly CLIENT_WIDTH=543
readonly CLIENT_HEIGHT=441
# The desktop's colour, set in weston.ini: nothing in the window has it.
readonly DESKTOP=203040
readonly START_TIMEOUT=15 # seconds for Xvfb, weston and the window to appear
readonly SETTLE=0.2       # seconds between an action and the first screenshot
readonly ATTEMPTS=15      # a state not reached after this many looks is a failure
readonly KEY_GAP=0.2      # seconds between two keys
readonly MENU_GAP=0.4     # and more after one that opens a menu
readonly COMMAND_TRIES=5  # sends of a menu command by keys
readonly COMMAND_LOOKS=8  # looks for its state after each
# Qt's title bar on Wayland (its bradient decoration): 30 px high, the
# maximize button 18 px wide with its centre 40 px left of the frame's right
# edge (8 px margin, the close button, 5 px spacing).
readonly TITLE_HEIGHT=30
readonly MAXIMIZE_FROM_RIGHT=40
# A place on the title bar away from its buttons.
readonly TITLE_GRIP_X=60

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$repo/scripts/xvfb.sh"
source "$repo/tests/e2e/results.sh"
build=${1:-build}
[[ $build == /* ]] || build=$repo/$build
program=$build/src/zorvel
checker=$build/tests/e2e/check_shot
album=$build/album/album.json
shots=$build/e2e-shots-wayland

started=$SECONDS

setupFailure() {
    echo "FAIL wayland: $*"
    exit 1
}

# weston missing or not starting: a skip, or a failure under CI.
source "$repo/tests/common/unavailable.sh"
skip() { unavailable wayland "$@"; }

# weston is what this run needs above all: without it there is nothing to run
# on. Everything else is installed by scripts/setup.sh --tests and must be there.
command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
missing=()
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) ||
    setupFailure "missing ${missing[*]} (Debian packages xvfb, xdotool, imagemagick)"
qtPlugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
compgen -G "$qtPlugins/platforms/libqwayland-*.so" >/dev/null ||
    setupFailure "no Qt Wayland platform plugin in $qtPlugins/platforms (Debian package qt6-wayland)"
[[ -x $program ]] || setupFailure "no program at $program; build first"
[[ -x $checker ]] || setupFailure "no checker at $checker; build with testing enabled"
[[ -f $album ]] || setupFailure "no $album; build first"
read -r -a counts < <("$checker" counts --album "$album")
((${#counts[@]} >= 3)) || setupFailure "cannot read the counts of $album"
PARTICIPANT_COUNT=${counts[0]}
YEAR_COUNT=${counts[1]}
# The steps below: participant 2 by keyboard (horizontal bands), participant 1
# by mouse (vertical bands), the last year's first photo by keyboard and the
# first year's first photo by mouse.
keyboardParticipant=$((PARTICIPANT_COUNT > 1 ? 1 : 0))
menuYears=$((YEAR_COUNT < 5 ? YEAR_COUNT : 5))
keyboardYear=$((menuYears - 1))

work=$(mktemp -d)
westonPid=
appPid=

stopProcess() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanUp() {
    stopProcess "$appPid"
    stopProcess "$westonPid"
    stopXvfb
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

startXvfb "$work" "$XVFB_SCREEN" || setupFailure "$xvfbError"
rm -rf "$shots"
mkdir -p "$shots"

# A plain desktop in a colour of its own, no panel, no animations (a window
# fading in would fail its first looks), no screen lock during a long run, and
# no on-screen keyboard popping up over the window when the text box has the
# focus.
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0

[input-method]
path=

[shell]
background-color=0xff$DESKTOP
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
socket=zorvel-e2e
weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --socket="$socket" \
    --width="$OUTPUT_WIDTH" --height="$OUTPUT_HEIGHT" --log="$work/weston.log" >/dev/null 2>&1 &
westonPid=$!
for ((i = 0; i < START_TIMEOUT * 10; ++i)); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && grep -q "launching.*weston-desktop-shell" "$work/weston.log" 2>/dev/null && break
    kill -0 "$westonPid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$westonPid" 2>/dev/null || [[ ! -S $XDG_RUNTIME_DIR/$socket ]]; then
    skip "weston cannot run here: $(tail -n 3 "$work/weston.log" 2>/dev/null | tr '\n' ' ')"
fi

# weston's X11 back-end follows the X pointer by relative steps: from the
# screen's corner, a move lands where it is aimed.
pointerTo() {
    xdotool mousemove 0 0
    sleep 0.05
    xdotool mousemove "$1" "$2"
    sleep 0.1
}

# A menu opens as a popup surface of its own, which gets the keyboard only
# once weston has mapped it: keys go one at a time, with time between them,
# and more after a key that opens a menu.
keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep "$KEY_GAP"
        [[ $key == F10 || $key == Right ]] && sleep "$MENU_GAP"
    done
}

clickAt() {
    pointerTo "$1" "$2"
    xdotool click 1
}

shoot() {
    import -window root -depth 8 "$1"
}

# Where the window is now: the client area X Y W H, the frame L T R B around
# it (T: title bar and menu bar), and from those W, the menu bar's height and
# the title bar's line. Fails unless the window shows a view without bands.
locateWindow() {
    local shot=$1 output
    output=$("$checker" locate "$shot" --desktop "$DESKTOP" 2>"$work/locate.err") || return 1
    read -r clientX clientY clientW clientH frameL frameT frameR frameB <<<"$output"
    outerWidth=$((clientW + frameL + frameR))
    menuBarHeight=$((frameT - TITLE_HEIGHT))
    titleY=$((clientY - frameT + TITLE_HEIGHT / 2))
    frameRight=$((clientX + clientW + frameR))
    return 0
}

# The pointer waits on the title bar, where weston's drawn pointer covers
# nothing that is checked.
parkPointer() {
    pointerTo "$((clientX - frameL + TITLE_GRIP_X))" "$titleY"
}

# Screenshot NAME and check it for STATE... with the window where it was last
# located, up to TRIES times until the checks pass; the checker's lines are
# left in $looked.
look() {
    local name=$1 tries=$2
    shift 2
    local shot=$shots/$name.png status=2
    for ((attempt = 0; attempt < tries; ++attempt)); do
        sleep "$SETTLE"
        shoot "$shot"
        looked=$("$checker" shot "$shot" --album "$album" --origin "$clientX,$clientY" \
            --client "${clientW}x$clientH" --outer-width "$outerWidth" "$@" 2>&1)
        status=$?
        ((status == 0)) && break
        ((status == 1)) || break # not a mismatch but an error: no use looking again
    done
    return "$status"
}

checkShot() {
    local name=$1
    shift
    look "$name" "$ATTEMPTS" "$@"
    reportChecks "$looked"
}

# keyCommand NAME KEY... -- STATE...: a menu command by keys, then its
# screenshot checked. weston 10 now and then dismisses at once a menu that a
# key opened (popup_done right after Qt's grab with the key's serial), and the
# keys after it go to the window: a command whose state does not show is then
# sent again after Escape, up to COMMAND_TRIES times, and the run says so.
keyCommand() {
    local name=$1
    shift
    local sequence=()
    while [[ $1 != -- ]]; do
        sequence+=("$1")
        shift
    done
    shift
    local try
    for ((try = 1; try <= COMMAND_TRIES; ++try)); do
        keys "${sequence[@]}"
        look "$name" "$COMMAND_LOOKS" "$@" && break
        keys Escape Escape Escape
    done
    ((try > 1 && try <= COMMAND_TRIES)) && echo "note: ${sequence[*]} was sent $try times"
    reportChecks "$looked"
}

# Looks until the window is found with a client area of WxH (or larger than
# the designed one, for "larger"), and reports where.
awaitWindow() {
    local name=$1 wanted=$2 what=$3 found= seen=
    local shot=$shots/$name.png
    for ((attempt = 0; attempt < START_TIMEOUT * 5; ++attempt)); do
        sleep "$SETTLE"
        shoot "$shot"
        locateWindow "$shot" || continue
        seen="last ${clientW}x$clientH at $clientX,$clientY"
        if [[ $wanted == larger ]]; then
            ((clientW > CLIENT_WIDTH && clientH > CLIENT_HEIGHT)) && found=1
        else
            [[ ${clientW}x$clientH == "$wanted" ]] && found=1
        fi
        [[ -n $found ]] && break
        kill -0 "$appPid" 2>/dev/null || break
    done
    if [[ -n $found ]]; then
        result PASS "$what: client area ${clientW}x$clientH at $clientX,$clientY, Qt's frame $frameL,$frameT,$frameR,$frameB (left, top with the menu bar, right, bottom), so W = $clientW + $frameL + $frameR = $outerWidth px"
    else
        result FAIL "$what: no client area of ${wanted/larger/more than ${CLIENT_WIDTH}x$CLIENT_HEIGHT} found, ${seen:-nowhere the window colour of a view without bands}"
    fi
    [[ -n $found ]]
}

stillRunning() {
    if kill -0 "$appPid" 2>/dev/null; then
        result PASS "$1: the program is still running"
        return 0
    fi
    wait "$appPid"
    result FAIL "$1: the program ended with status $?: $(head -c 500 "$work/stderr")"
    echo "e2e wayland: $passed passed, $failed failed in $((SECONDS - started)) s; screenshots in $shots"
    exit 1
}

# The program as a Wayland client only: without DISPLAY it cannot fall back
# to the X server.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$program" \
    >"$work/stdout" 2>"$work/stderr" &
appPid=$!

echo "--- the window as it opens"
awaitWindow 0-opened "${CLIENT_WIDTH}x$CLIENT_HEIGHT" "opened" || stillRunning "opening"
if ((frameL > 0 && frameR > 0 && menuBarHeight > 0)); then
    result PASS "frame: Qt draws its own frame on Wayland ($frameL px left, $frameR px right) and the menu bar is $menuBarHeight px"
else
    result FAIL "frame: expected Qt's side frame and a menu bar, measured $frameL,$frameT,$frameR,$frameB"
fi
designedFrame="$frameL $frameT $frameR $frameB"
parkPointer
heading=$shots/1-start.png
checkShot 1-start start
# The keyboard goes to the window weston activated; a click on the heading,
# which does nothing, makes sure of it.
clickAt "$((clientX + 268))" "$((clientY + 12))"
parkPointer

echo "--- Дневник by keyboard: F10, $keyboardParticipant down, participant $((keyboardParticipant + 1))"
downs=()
for ((i = 0; i < keyboardParticipant; ++i)); do downs+=(Down); done
keyCommand "2-participant-$((keyboardParticipant + 1))-keyboard" F10 "${downs[@]}" Return -- \
    participant "$keyboardParticipant" --heading-ref "$heading"

echo "--- Архив by keyboard: F10, Right, year $((keyboardYear + 1)), its first photo"
downs=()
for ((i = 0; i < keyboardYear; ++i)); do downs+=(Down); done
keyCommand "3-archive-year$((keyboardYear + 1))-01-keyboard" F10 Right "${downs[@]}" Right Return -- \
    archive "$keyboardYear" 0 --heading-ref "$heading"

echo "--- Дневник by mouse: a click on its title, a click on the first participant"
clickAt "$((clientX + 20))" "$((clientY - menuBarHeight / 2))"
clickAt "$((clientX + 40))" "$((clientY + 10))"
parkPointer
checkShot 4-participant-1-mouse participant 0 --heading-ref "$heading"

echo "--- Архив by mouse: its title, the first year, the first photo"
# The menu titles are found as the runs of dark text in the menu bar.
shoot "$work/menubar.png"
read -r -a titles < <(convert "$work/menubar.png" -crop "${clientW}x$((menuBarHeight - 4))+$clientX+$((clientY - menuBarHeight + 2))" \
    -colorspace gray -threshold 40% -negate -scale "${clientW}x1!" -threshold 1% -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { dark = ($0 ~ /#FFFFFF|white/) } NR > 1 && dark && (start == "" || $1 > last + 8) { if (start != "") print int((start + last) / 2); start = $1 } NR > 1 && dark { last = $1 } END { if (start != "") print int((start + last) / 2) }' |
    tr '\n' ' ')
if ((${#titles[@]} >= 2)); then
    clickAt "$((clientX + titles[1]))" "$((clientY - menuBarHeight / 2))"
    shoot "$work/archive-menu.png"
    clickAt "$((clientX + titles[1] + 10))" "$((clientY + 10))"
    sleep "$SETTLE"
    shoot "$work/year-menu.png"
    # The photo menu is what opened beside the year menu: its right edge is
    # the right edge of what changed.
    changed=$(convert "$work/archive-menu.png" "$work/year-menu.png" -compose difference -composite \
        -threshold 0 -trim -format '%w %h %X %Y' info: 2>/dev/null)
    read -r changedW _ changedX _ <<<"$changed"
    if [[ -n ${changedW:-} ]]; then
        clickAt "$((changedX + changedW - 12))" "$((clientY + 10))"
        parkPointer
        checkShot 5-archive-year1-01-mouse archive 0 0 --heading-ref "$heading"
    else
        result FAIL "Архив by mouse: no photo menu opened beside the first year"
    fi
else
    result FAIL "Архив by mouse: the menu titles were not found in the menu bar (${titles[*]:-none})"
fi
stillRunning "after the menus"

echo "--- the maximize button: the window takes the whole output"
clickAt "$((frameRight - MAXIMIZE_FROM_RIGHT))" "$titleY"
if awaitWindow 6-maximized larger "maximized"; then
    # The frame is measured out to the desktop's colour: anything else around
    # the window (a panel) would show as a frame larger than at start.
    if [[ "$frameL $frameT $frameR $frameB" == "$designedFrame" ]]; then
        result PASS "maximized: the same frame as at start"
    else
        result FAIL "maximized: frame $frameL $frameT $frameR $frameB, at start $designedFrame"
    fi
    if ((clientX - frameL == 0 && clientY - frameT == 0 && frameRight == OUTPUT_WIDTH &&
        clientY + clientH + frameB == OUTPUT_HEIGHT)); then
        result PASS "maximized: the window covers weston's ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT output"
    else
        result FAIL "maximized: the window does not cover the ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT output (client ${clientW}x$clientH at $clientX,$clientY, frame $frameL,$frameT,$frameR,$frameB)"
    fi
    parkPointer
    checkShot 6-maximized-archive archive 0 0
    keyCommand 7-maximized-participant-1 F10 Return -- participant 0
    keyCommand 8-maximized-participant-2 F10 Down Return -- participant 1
fi
stillRunning "maximized"

echo "--- the maximize button again: back to the designed size"
keyCommand 9-maximized-archive F10 Right Right Return -- archive 0 0
clickAt "$((frameRight - MAXIMIZE_FROM_RIGHT))" "$titleY"
if awaitWindow 9-restored "${CLIENT_WIDTH}x$CLIENT_HEIGHT" "restored"; then
    if [[ "$frameL $frameT $frameR $frameB" == "$designedFrame" ]]; then
        result PASS "restored: the same frame as at start"
    else
        result FAIL "restored: frame $frameL $frameT $frameR $frameB, at start $designedFrame"
    fi
    parkPointer
    checkShot 9-restored-archive archive 0 0 --heading-ref "$heading"
    keyCommand 10-restored-participant-2 F10 Down Return -- participant 1 --heading-ref "$heading"
fi
stillRunning "restored"

echo "--- a double click on the title bar"
keyCommand 11-before-double-click F10 Right Right Return -- archive 0 0
pointerTo "$((clientX - frameL + TITLE_GRIP_X))" "$titleY"
xdotool click --repeat 2 --delay 80 1
sleep 1
stillRunning "double click on the title bar"
if awaitWindow 11-after-double-click "${CLIENT_WIDTH}x$CLIENT_HEIGHT" "after the double click" ||
    awaitWindow 11-after-double-click larger "after the double click, maximized"; then
    parkPointer
    checkShot 11-after-double-click-archive archive 0 0
fi

if [[ -s $work/stderr ]]; then
    result FAIL "stderr: $(head -c 500 "$work/stderr")"
else
    result PASS "stderr: empty"
fi

echo "e2e wayland: $passed passed, $failed failed in $((SECONDS - started)) s; screenshots in $shots"
((failed == 0))
