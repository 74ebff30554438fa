#!/usr/bin/env bash
# Installs what is needed on Debian 12 / Ubuntu (only what is missing), then
# configures and builds in ./build. Quick when everything is in place.
#   scripts/setup.sh            what opening the album needs: builds the program only
#   scripts/setup.sh --tests    also what the tests use: builds the tests, album_pdf, the
#                               Wayland size code and gen_pictures (the benchmarks only
#                               scripts/bench.sh builds)
#   scripts/setup.sh --bench    also what the benchmarks use: builds the program
#                               and turns the benchmarks on (scripts/bench.sh builds them)
#   scripts/setup.sh --import   what making an album needs: builds album_import only
#                               (QuaZip, for answers in .xlsx and .ods workbooks)
#   scripts/setup.sh --pdf      what making an album's PDF needs: builds album_pdf only
#   scripts/setup.sh --web      what making an album's web pages needs: builds album_web only
#   scripts/setup.sh --list [MODE]   prints the packages MODE installs, one a line, and
#                               nothing else (docs/HACKING.md lists them; a test compares),
#                               leaving out the Wayland size code's, which any mode adds
#                               where Qt's Wayland plugin is installed (see below)
# ZORVEL_ALBUM=FOLDER in the environment builds that album in (see album-option.sh).
# One tree serves them all: options are only ever turned on, so running the
# program after the tests (or the other way round) rebuilds nothing needlessly.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/messages.sh

listOnly=
if [[ ${1:-} == --list ]]; then
    listOnly=yes
    shift
fi
mode=${1:-}
# The program: Qt, the fonts its captions are laid out for, and Qt's translation
# tools.
# qt6-image-formats-plugins: the build reads an album's WebP and TIFF pictures.
# fonts-noto-color-emoji: emoji in the answers, drawn in colour in the window and the PDF.
# qt6-tools-dev (Qt6LinguistTools for CMake, which needs qt6-tools-dev-tools) and
# qt6-l10n-tools (lrelease, lupdate): the messages of the program and its tools are
# translated at build time.
packages=(g++ cmake ninja-build qt6-base-dev qt6-image-formats-plugins fonts-liberation2
          fonts-noto-color-emoji qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools)
# album_pdf, the album's PDF for the families: cairo writes it, Pango lays out its text, HarfBuzz
# gives the emoji's pictures and FreeType the face their text is laid in, qpdf adds the language
# and the alternate texts; the build finds them with pkg-config.
pdfPackages=(pkg-config libcairo2-dev libpango1.0-dev libharfbuzz-dev libfreetype-dev libqpdf-dev)
# album_web, the album's web pages for the families' phones: libzip writes its zip.
webPackages=(pkg-config libzip-dev)
# On Wayland, with Qt before 6.9, the window announces its size itself: Qt's platform
# interface (private Gui headers), libwayland-client and the xdg-shell protocol.
waylandSizePackages=(pkg-config qt6-base-private-dev libwayland-dev wayland-protocols)
testTools=()
options=()
targets=(--target zorvel)
case $mode in
"") ;;
--tests)
    packages+=("${pdfPackages[@]}" "${webPackages[@]}" "${waylandSizePackages[@]}")
    # ccache: the test command builds several trees (this one, the sanitizer and fuzz
    # trees, other albums, two clones for the reproducibility check), all through one cache.
    packages+=(ccache)
    # album_import, which the tests run: QuaZip reads the answers' .xlsx and .ods workbooks
    # (and writes the tests' own).
    packages+=(libquazip1-qt6-dev)
    # The build's own needs from here on: git gives the build its date (the last commit's),
    # python3 the translation check's configure step.
    packages+=(git python3)
    # What only the tests run, never the build: installed alongside the build (see below).
    # fonts-dejavu-core: the fallback serif face that a test lays the captions
    # out in, as on a system without a Times New Roman twin.
    # openbox, xfwm4, wmctrl: the end-to-end run under real window managers
    # (xfwm4 in a D-Bus session of its own, from dbus below).
    testTools+=(xvfb xauth xdotool xclip imagemagick x11-utils
                desktop-file-utils appstream dpkg-dev file fakeroot fonts-dejavu-core
                openbox xfwm4 wmctrl)
    # The package checks (hardening-check is in devscripts); the reproducibility check
    # builds from two fresh clones (git, above).
    testTools+=(lintian devscripts)
    # The second album's pictures are drawn with ImageMagick and given Exif tags.
    testTools+=(libimage-exiftool-perl)
    # The album's PDF read back as a person would: pdftotext, pdffonts, pdfimages, pdfinfo
    # (poppler-utils), mutool (mupdf-tools) and qpdf.
    testTools+=(poppler-utils mupdf-tools qpdf)
    # The screen-reader walk: a D-Bus session, the accessibility bus, pyatspi;
    # python3 also reads the program's bytes in the rebuild-by-content check and
    # the .ts files lupdate writes in the translation check.
    testTools+=(dbus at-spi2-core python3-pyatspi)
    # The style check: clang-format over every C++ file (scripts/check-format.sh).
    testTools+=(clang-format)
    # The tools stopped right before a chosen rename or removal (strace's fault injection),
    # and disks that fill up or are read-only (mount, as root) or a user without permission
    # (setpriv), both from util-linux.
    testTools+=(strace util-linux)
    # The fuzz harnesses: Clang, and libFuzzer with the sanitizer runtimes for
    # that Clang (on Debian 12, libclang-rt-14-dev).
    testTools+=(clang libclang-rt-dev)
    # Wayland: Qt's platform plugin (the start-up test and the weston run),
    # and weston, the compositor the end-to-end run drives the album on.
    testTools+=(qt6-wayland weston)
    # The web album in a real browser: Debian's Chromium, driven from Node.js by the npm
    # packages tests/album_web/package-lock.json pins (installed below, with the machine's
    # npm or a pinned one: see web-test-tools.sh), and Java for the Nu Html Checker.
    testTools+=(chromium nodejs default-jre-headless)
    options=(BUILD_TESTING ZORVEL_BUILD_PICTURE_GENERATOR ZORVEL_PDF ZORVEL_WEB
             ZORVEL_WAYLAND_SIZE)
    targets=()
    ;;
--import)
    # QuaZip: album_import reads the answers' .xlsx and .ods workbooks, which are zip files.
    packages+=(libquazip1-qt6-dev)
    targets=(--target album_import)
    ;;
--pdf)
    packages+=("${pdfPackages[@]}")
    options=(ZORVEL_PDF)
    targets=(--target album_pdf)
    ;;
--web)
    packages+=("${webPackages[@]}")
    options=(ZORVEL_WEB)
    targets=(--target album_web)
    ;;
--bench)
    # The start-up figures are taken under Xvfb; the PDF's album of phone photos is drawn with
    # ImageMagick and given Exif tags, as are the import benchmark's photos; album_pdf is
    # measured too, and album_import is timed: QuaZip, as --import. valgrind: the instruction
    # counts of bench/count-instructions.sh (callgrind, and its header).
    packages+=(libbenchmark-dev xvfb xauth imagemagick libimage-exiftool-perl libquazip1-qt6-dev
               valgrind "${pdfPackages[@]}" "${webPackages[@]}")
    options=(ZORVEL_BUILD_BENCHMARKS ZORVEL_PDF ZORVEL_WEB)
    ;;
*)
    message setup-usage "$0" >&2
    exit 2
    ;;
esac
if [[ -n $listOnly ]]; then
    printf '%s\n' "${packages[@]}" "${testTools[@]}" | sort -u
    exit 0
fi
# Where Qt's Wayland plugin is installed the program may open on Wayland, and there a Qt
# before 6.9 needs the Wayland size code (src/ui/WaylandSize.h): every mode then installs
# what it is built from. Without the plugin Qt opens the window through X11 (XWayland).
qtGui=$(dpkg-query -W -f='${Version}' libqt6gui6 2>/dev/null || true)
if dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q "ok installed" \
    && [[ -n $qtGui ]] && dpkg --compare-versions "$qtGui" lt 6.9~; then
    packages+=("${waylandSizePackages[@]}")
fi

# notInstalled PACKAGE...: prints those not installed, one a line.
notInstalled() {
    local package
    for package in $(printf '%s\n' "$@" | sort -u); do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
            || echo "$package"
    done
}
mapfile -t missing < <(notInstalled "${packages[@]}")
mapfile -t missingTools < <(notInstalled "${testTools[@]}")
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
# sudo resets the environment, so the variable goes through env.
aptInstall=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends)
installed=0
if ((${#missing[@]} + ${#missingTools[@]})); then
    "${sudo[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
    message installing "${missing[*]}"
    "${sudo[@]}" "${aptInstall[@]}" "${missing[@]}"
    installed=1
fi
# What only the tests run is installed while the tree builds: the two take about as long,
# and apt mostly waits for the network and the disk. Not where it would upgrade a package
# already installed (a library the build may be reading), nor where sudo would have to ask
# for a password in the background.
installsAlongside() {
    [[ ${#sudo[@]} -eq 0 ]] || sudo -n true 2>/dev/null || return 1
    local simulated
    simulated=$("${sudo[@]}" apt-get -s install --no-install-recommends "${missingTools[@]}" \
        2>/dev/null) || return 1
    # An upgrade shows the installed version in brackets: "Inst libfoo [1.0] (1.1 ...)".
    ! grep -q '^Inst [^ ]* \[' <<<"$simulated"
}
toolsPid=
toolsLog=
if ((${#missingTools[@]})); then
    if installsAlongside; then
        toolsLog=$(mktemp)
        message installing-alongside "${missingTools[*]}" "$toolsLog"
        "${sudo[@]}" "${aptInstall[@]}" "${missingTools[@]}" >"$toolsLog" 2>&1 &
        toolsPid=$!
        # A stop before the end (a failed configure) still lets apt finish: a dpkg cut off
        # half-way leaves the machine's packages to be repaired by hand.
        trap '[[ -z $toolsPid ]] || { message waiting-for-apt "$toolsLog" >&2; wait "$toolsPid"; }' EXIT
    else
        message installing "${missingTools[*]}"
        "${sudo[@]}" "${aptInstall[@]}" "${missingTools[@]}"
    fi
fi

# The first configure leaves out everything the program does not need. The
# options this mode needs are turned on, never off, and only when they are not
# on already: a needless re-configure costs seconds on every start. After an
# install the tree is configured again, so it finds what was installed (a tool
# left out for want of a library is then built).
turnOn=()
for option in "${options[@]}"; do
    grep -q "^$option:BOOL=ON\$" build/CMakeCache.txt 2>/dev/null || turnOn+=("-D$option=ON")
done
source scripts/album-option.sh
albumOptionFor build
turnOn+=("${albumOption[@]}")
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${turnOn[@]}"
elif ((${#turnOn[@]} || installed)) || treeRunsMissingScript build; then
    # Configured again when packages came in, so the parts that wait for them are found.
    cmake -S . -B build "${turnOn[@]}"
fi
buildStatus=0
cmake --build build --parallel "${targets[@]}" || buildStatus=$?
if [[ -n $toolsPid ]]; then
    toolsStatus=0
    wait "$toolsPid" || toolsStatus=$?
    toolsPid=
    if ((toolsStatus)); then
        cat "$toolsLog" >&2
        rm -f "$toolsLog"
        exit "$toolsStatus"
    fi
    rm -f "$toolsLog"
fi
# The web album's browser test drives tools from npm, which needs Node.js from the tools above.
if [[ $mode == --tests ]]; then
    source scripts/web-test-tools.sh
    installWebTools || message web-tools-missing >&2
fi
exit "$buildStatus"
