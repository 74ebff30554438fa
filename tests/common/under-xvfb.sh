#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) with Qt's xcb platform, so a test draws into
# a real window through the system's fonts, as the program does on a desktop.
#   tests/common/under-xvfb.sh COMMAND [ARG...]
# Exits with the command's status; 1 when no X server could be started.
set -uo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"

work=$(mktemp -d)
trap 'stopXvfb; rm -rf "$work"' EXIT
if ! startXvfb "$work"; then
    echo "under-xvfb: $xvfbError (scripts/setup.sh --tests installs xvfb)" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
