# Sourced by scripts/setup.sh and scripts/stress.sh. With ZORVEL_ALBUM set in
# the environment (a folder holding album.json and its pictures; a relative
# path is taken from the repository root, where these scripts run), sets
# albumOption to the -D option that builds that album into TREE, or leaves it
# empty when TREE already builds it. A tree keeps the album it was last given;
# ZORVEL_ALBUM=album goes back to the placeholder album.
#   albumOptionFor TREE
source "$(dirname "${BASH_SOURCE[0]}")/messages.sh"

albumOptionFor() {
    albumOption=()
    [[ -n ${ZORVEL_ALBUM:-} ]] || return 0
    if [[ ! -f $ZORVEL_ALBUM/album.json ]]; then
        message no-album-json "$ZORVEL_ALBUM" >&2
        return 1
    fi
    local album
    album=$(realpath -- "$ZORVEL_ALBUM")
    grep -qxF "ZORVEL_ALBUM:PATH=$album" "$1/CMakeCache.txt" 2>/dev/null ||
        albumOption=("-DZORVEL_ALBUM=$album")
}
