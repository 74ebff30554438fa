#!/usr/bin/env bash
# Fails when a C++ file in the tree differs from what .clang-format makes of it,
# and names each such file. Reformat with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || {
    echo "clang-format is missing (scripts/setup.sh --tests installs it)" >&2
    exit 1
}
# Tracked files only: generated sources in build trees are not ours to format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
